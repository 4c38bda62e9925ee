// Typing on a pool of the test's own: which slots the typed letters tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LevelKeys.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/DisplayingLetter.h"
#include "game/level/LetterInPool.h"

namespace {

// Holds an engine, a canvas and the record of tapped letters. Pool fills the canvas,
// LevelKeys::Type does the tapping, and each slot's listener appends its letter to tapped, so the
// order of taps can be compared.
class LevelKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        runner = std::make_unique<engine::HeadlessRunner>(engine::HeadlessRunner::Options{});
        canvas = engine::GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080, 1920});
        LevelKeys::Type(u"x");  // ends any "s" an earlier test left waiting
    }
    // One slot per letter, in a row; a tap takes the letter out, as the game's pool does.
    void Pool(const std::u16string& letters) {
        for (size_t i = 0; i < letters.size(); ++i) {
            auto* o = engine::GameObject::Create("Slot" + std::to_string(i), canvas->transform());
            // Slots are 130 apart and 120 wide, so neighbours never overlap: slot 0 is centred at
            // -450 and slot 3 at -60.
            o->transform()->SetLocalPosition({-450.f + 130.f * static_cast<float>(i), 0.f, 0.f});
            o->transform()->SetSize({120, 120});
            o->AddComponent<engine::Image>();
            auto* slot = o->AddComponent<LetterInPool>();
            slot->CurrentLetter(std::make_shared<DisplayingLetter>(static_cast<int>(i), -1, letters[i]));
            o->AddComponent<engine::Button>()->onClick.AddListener([this, slot] {
                // An emptied slot ignores further taps, so one letter cannot be recorded twice.
                if (!slot->CurrentLetter()) return;
                // The character has to be recorded before the slot is emptied on the next line.
                tapped += slot->CurrentLetter()->Character;
                slot->CurrentLetter(nullptr);
            });
        }
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    engine::GameObject* canvas = nullptr;
    std::u16string tapped;
};

// Typed keys are matched against what the pool still holds. In "fuss" on FUß the first s taps
// nothing and the second takes ß; on SFUß a single s takes the S at once. A different letter
// between two s keys ends the pair, so "sas" taps only A.
TEST_F(LevelKeysTest, ETakesAnYoAndSsASharpSWhereThePoolHasNoLetterOfTheirOwn) {
    struct Case {
        const char* what;
        std::u16string pool;
        // Typed one key at a time, as the window delivers them.
        std::u16string typed;
        std::u16string taps;
    };
    const Case cases[] = {
        {"е takes ё", u"ЁЖ", u"еж", u"ЁЖ"},
        {"е keeps to its own letter first", u"ЁЕ", u"е", u"Е"},
        {"ss takes ß", u"FUß", u"fuss", u"FUß"},
        {"ß typed as itself", u"FUß", u"fuß", u"FUß"},
        {"ẞ typed for ß", u"FUß", u"FUẞ", u"FUß"},
        {"an S of the pool goes first", u"SFUß", u"fus", u"FUS"},
        {"one s waits for the second", u"ßA", u"s", u""},
        {"another letter between breaks the pair", u"ßA", u"sas", u"A"},
        {"s with neither S nor ß taps nothing", u"AB", u"ss", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new canvas and no waiting s, so the set-up is run again; it leaves
        // tapped alone, hence the clearing below.
        SetUp();
        tapped.clear();
        Pool(c.pool);
        int delivered = 0;
        // Sums what Type returns for each key. The four keys of "fuss" must add up to 3, one for
        // each letter tapped.
        for (const char16_t key : c.typed) delivered += LevelKeys::Type(std::u16string(1, key));
        EXPECT_EQ(engine::Utf16To8(tapped), engine::Utf16To8(c.taps));
        EXPECT_EQ(delivered, static_cast<int>(c.taps.size()));
    }
}

} // namespace
