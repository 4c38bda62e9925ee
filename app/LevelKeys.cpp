#include "app/LevelKeys.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Button.h"
#include "engine/ui/TapRouter.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/DeleteWord.h"
#include "game/level/LetterInPool.h"

namespace {

constexpr const char* kBackButton = "BackButton";

bool Interactable(const engine::GameObject* o) {
    if (!o || !o->activeInHierarchy() || o->IsDestroyPending()) return false;
    const auto* button = o->GetComponent<engine::Button>();
    return !button || (button->isActiveAndEnabled() && button->interactable());
}

// The pool's slots in tree order, which is the pool's own order.
void CollectSlots(engine::GameObject* o, std::vector<LetterInPool*>& out) {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    if (auto* slot = o->GetComponent<LetterInPool>(); slot && slot->isActiveAndEnabled()) out.push_back(slot);
    for (const auto& child : o->children()) CollectSlots(child.get(), out);
}

// A letter in capitals for comparing: the capital "ẞ" counts as the "ß" that simple mapping keeps.
char16_t Capital(char16_t c) {
    const char16_t upper = engine::ToUpperSimple(c);
    return upper == u'ẞ' ? u'ß' : upper;
}

// The letter a slot holds, in capitals; 0 for an empty slot.
char16_t HeldLetter(const LetterInPool& slot) {
    const auto& letter = slot.CurrentLetter();
    return letter ? Capital(letter->Character) : u'\0';
}

// The first active object below `o` (itself included) that `match` accepts.
template <class Match>
engine::GameObject* FindBelow(engine::GameObject* o, const Match& match) {
    if (!o->activeSelf() || o->IsDestroyPending()) return nullptr;
    if (match(*o)) return o;
    for (const auto& child : o->children())
        if (engine::GameObject* found = FindBelow(child.get(), match)) return found;
    return nullptr;
}

// The canvas that holds the letter pool: the level screen, wherever it is shown (the level scene or
// the tutorial layer). Null when no pool is on screen.
engine::GameObject* LevelCanvas() {
    const engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (const auto& root : e->roots())
        if (FindBelow(root.get(), [](const engine::GameObject& o) { return o.GetComponent<LetterInPool>() != nullptr; }))
            return root.get();
    return nullptr;
}

// The first interactable slot showing `letter`, null for none.
LetterInPool* SlotShowing(const std::vector<LetterInPool*>& slots, char16_t letter) {
    for (LetterInPool* slot : slots)
        if (Interactable(slot->gameObject()) && HeldLetter(*slot) == letter) return slot;
    return nullptr;
}

} // namespace

int LevelKeys::Type(std::u16string_view text) {
    const engine::Engine* e = engine::Engine::Current();
    if (!e) return 0;
    int delivered = 0;
    for (const char16_t c : text) {
        const char16_t letter = Capital(c);
        if (letter == u'\0') continue;
        // Looked up again for every letter: the previous tap moved a letter out of the pool.
        std::vector<LetterInPool*> slots;
        for (const auto& root : e->roots()) CollectSlots(root.get(), slots);
        LetterInPool* slot = SlotShowing(slots, letter);
        // Many keyboards have no Ё, and Russian is often written with Е for it.
        if (!slot && letter == u'Е') slot = SlotShowing(slots, u'Ё');
        // Few keyboards have ß: "ss" types it where the pool has no S to take.
        bool sharpS = false;
        if (!slot && letter == u'S') {
            if (LetterInPool* sharp = SlotShowing(slots, u'ß')) {
                if (pendingS_) slot = sharp;
                sharpS = true;
            }
        }
        pendingS_ = sharpS && !slot;
        if (slot && engine::TapRouter::TapObject(slot->gameObject()).delivered) ++delivered;
    }
    return delivered;
}

bool LevelKeys::Key(std::string_view name) {
    const bool backspace = name == "Backspace", escape = name == "Escape";
    if (!backspace && !escape) return false;
    engine::GameObject* canvas = LevelCanvas();
    if (!canvas) return false;
    engine::GameObject* button = FindBelow(canvas, [&](const engine::GameObject& o) {
        return backspace ? o.GetComponent<DeleteWord>() != nullptr : o.name() == kBackButton;
    });
    if (!button || !button->activeInHierarchy()) return false;
    return engine::TapRouter::TapObject(button).delivered;
}
