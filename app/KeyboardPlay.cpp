#include "app/KeyboardPlay.h"

#include <array>

#include "app/LevelKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/TapRouter.h"
#include "game/categories/PopupHost.h"
#include "game/data/DataManager.h"

namespace {

using Move = engine::KeyboardFocus::Move;

struct MoveKey {
    std::string_view name;
    Move move;
};
constexpr std::array<MoveKey, 6> kMoves{{{"Tab", Move::Next},
                                          {"Shift+Tab", Move::Previous},
                                          {"Up", Move::Up},
                                          {"Down", Move::Down},
                                          {"Left", Move::Left},
                                          {"Right", Move::Right}}};
constexpr std::array<std::string_view, 4> kActivate{"Return", "Enter", "Keypad Enter", "Space"};

bool TutorialRunning() {
    const DataManager* data = DataManager::I();
    const auto game = data ? data->GameData : DataManager::SharedGameData();
    return !game || !game->CurrentPlayer || !game->CurrentPlayer->isTutorialModeDone;
}

// The first active object below `o` (itself included) that `match` accepts, last sibling first:
// the one drawn on top.
template <class Match>
engine::GameObject* TopmostBelow(engine::GameObject* o, const Match& match) {
    if (!o->activeSelf() || o->IsDestroyPending()) return nullptr;
    const auto& children = o->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (engine::GameObject* found = TopmostBelow(it->get(), match)) return found;
    return match(*o) ? o : nullptr;
}

engine::GameObject* Topmost(const auto& match) {
    const engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    const auto& roots = e->roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (engine::GameObject* found = TopmostBelow(it->get(), match)) return found;
    return nullptr;
}

// A tap on the layer where a finger beside the pop-up would give it; nothing when something else
// covers all of it (the pack download's overlay).
bool TapLayer(engine::GameObject* o) { return o && engine::KeyboardFocus::TapUncovered(o).delivered; }

} // namespace

bool KeyboardPlay::Knows(std::string_view name) {
    for (const MoveKey& m : kMoves)
        if (m.name == name) return true;
    for (std::string_view a : kActivate)
        if (a == name) return true;
    return name == "Escape" || name == "Backspace";
}

bool KeyboardPlay::Key(std::string_view name) {
    for (const MoveKey& m : kMoves)
        if (m.name == name) return engine::KeyboardFocus::MoveFocus(m.move) != nullptr;
    for (std::string_view a : kActivate)
        if (a == name) return engine::KeyboardFocus::Activate().delivered;
    if (name == "Escape") return Escape();
    if (name == "Backspace") return LevelKeys::Key(name);
    return false;
}

bool KeyboardPlay::Escape() {
    if (TutorialRunning()) return false;
    // An open list's tap catcher lies over its pop-up: it goes first, closing only the list.
    // (It stays active at rest, with its image off.)
    if (TapLayer(Topmost([](const engine::GameObject& o) {
            const auto* image = o.GetComponent<engine::Graphic>();
            return o.name() == "ClickInterceptor" && image && image->IsRaycastable();
        })))
        return true;
    // The fade panel's tap closes whichever pop-up is up.
    if (TapLayer(Topmost([](const engine::GameObject& o) { return o.GetComponent<PopupHost>() != nullptr; })))
        return true;
    engine::GameObject* back = Topmost([](const engine::GameObject& o) {
        return o.name() == "BackButton" || o.name() == "BackButtonLb";
    });
    return back && engine::TapRouter::TapObject(back).delivered;
}
