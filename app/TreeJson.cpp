#include "app/TreeJson.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

void Number(engine::JsonWriter& w, const char* key, float v) {
    w.Key(key);
    // Whole hundredths keep the answer short and stable.
    w.Double(std::isfinite(v) ? std::round(static_cast<double>(v) * 100.0) / 100.0 : 0.0);
}

void WriteObject(engine::JsonWriter& w, const engine::GameObject& o) {
    w.StartObject();
    w.Key("path");
    engine::WriteJsonString(w, o.Path());
    w.Key("tag");
    engine::WriteJsonString(w, o.tag());
    const engine::Transform* t = o.transform();
    const engine::Vec3 p = t->position();
    const engine::Vec2 scale = t->lossyScale();
    // The rectangle's centre in the world: where a tap at this object lands.
    const engine::Vec2 min = t->RectMin();
    const engine::Vec2 centre = t->TransformPoint({min.x + t->size().x / 2.f, min.y + t->size().y / 2.f});
    Number(w, "x", p.x);
    Number(w, "y", p.y);
    Number(w, "centerX", centre.x);
    Number(w, "centerY", centre.y);
    Number(w, "width", t->size().x * std::fabs(scale.x));
    Number(w, "height", t->size().y * std::fabs(scale.y));

    w.Key("components");
    w.StartArray();
    for (const auto& c : o.components())
        if (!c->IsDestroyPending()) engine::WriteJsonString(w, c->TypeName());
    w.EndArray();

    if (const auto* text = o.GetComponent<engine::Text>()) {
        w.Key("text");
        engine::WriteJsonString(w, text->DisplayText());
    }
    if (const auto* image = o.GetComponent<engine::Image>(); image && image->sprite()) {
        w.Key("sprite");
        engine::WriteJsonString(w, image->sprite()->name());
    }
    if (const auto* button = o.GetComponent<engine::Button>()) {
        w.Key("interactable");
        w.Bool(button->isActiveAndEnabled() && button->interactable());
    }
    bool raycast = false;
    for (const auto* g : o.GetComponents<engine::Graphic>()) raycast = raycast || g->IsRaycastable();
    w.Key("raycastTarget");
    w.Bool(raycast);
    w.EndObject();
}

void WriteTree(engine::JsonWriter& w, const engine::GameObject& o) {
    if (!o.activeSelf() || o.IsDestroyPending()) return;
    WriteObject(w, o);
    for (const auto& child : o.children()) WriteTree(w, *child);
}

} // namespace

void TreeJson::Write(engine::JsonWriter& w, const engine::Engine& engine) {
    w.StartArray();
    for (const auto& root : engine.roots()) WriteTree(w, *root);
    w.EndArray();
}
