/*
 * Adds a square, non-interactive icon image under a parent. The sprite is loaded before the node
 * is made, so a failed load leaves nothing behind in the hierarchy, and callers must check for
 * null.
 */
#include "game/shell/ui/NamedIcon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/shell/ui/Widgets.h"

namespace ui {

engine::Image* AddNamedIcon(engine::Transform* parent, const std::string& name, float side, engine::Vec2 at) {
    auto sprite = engine::Sprite::Load("Images/Icons/" + name);
    if (!sprite) return nullptr;
    engine::GameObject* object = Node("Icon", parent, {side, side}, at);
    auto* image = object->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    image->SetSprite(std::move(sprite));
    return image;
}

} // namespace ui
