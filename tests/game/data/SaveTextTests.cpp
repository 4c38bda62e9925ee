// A save that writes again only the categories that changed gives the same text as writing the whole state.
#include <gtest/gtest.h>

#include "game/data/GameDataJson.h"
#include "game/data/SaveText.h"
#include "support/ContentLists.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

std::shared_ptr<Level> MakeLevel(int id, std::u16string word) {
    auto level = std::make_shared<Level>();
    for (LanguageId language : {LanguageId::Russian, LanguageId::English}) {
        auto field = std::make_shared<LevelTranslatableField>();
        field->LevelId = id;
        field->Word = word;
        field->SystemAnalog = language;
        level->TranslatableFields.push_back(field);
    }
    return level;
}

std::shared_ptr<Category> MakeCategory(int id) {
    auto category = std::make_shared<Category>();
    category->Id = id;
    category->Price = 10 * id;
    category->NamePictureForLevels = u"Pack" + std::u16string(1, static_cast<char16_t>(u'A' + id));
    auto name = std::make_shared<CategoryTranslatableField>();
    name->Name = u"Категория";
    name->SystemAnalog = LanguageId::Russian;
    category->TranslatableFields = {name};
    for (int l = 0; l < 6; ++l) category->Levels.push_back(MakeLevel(id * 10 + l, l % 2 ? u"Кот" : u"Cat"));
    return category;
}

GameData MakeState() {
    GameData data;
    data.Alphabet = std::vector<char16_t>{u'a', u'б'};
    for (int c = 0; c < 5; ++c) data.AllCategories.push_back(MakeCategory(c));
    return data;
}

// Makes one random change of the kinds play and loading make, a change to nothing among them.
void Change(GameData& data, std::mt19937& random) {
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto anyCategory = [&]() -> Category* {
        if (data.AllCategories.empty()) return nullptr;
        return data.AllCategories[pick(data.AllCategories.size())].get();
    };
    Category* category = anyCategory();
    Level* level = category && !category->Levels.empty() ? category->Levels[pick(category->Levels.size())].get() : nullptr;
    const float floats[] = {0.0f, -0.0f, 1.5f, 1e-30f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 123456.789f};
    switch (random() % 13) {
    case 0: data.CurrentPlayer->Coins += static_cast<int>(random() % 7) - 3; break;
    case 1:
        if (level) level->IsCompleted = !level->IsCompleted;
        break;
    case 2:
        if (level) level->Points.push_back(std::make_shared<Point>(floats[pick(7)], floats[pick(7)], 0.0f, floats[pick(7)]));
        break;
    case 3:
        if (level) {
            // A letter standing in a cell sits in both lists; changing it changes both.
            auto letter = std::make_shared<DisplayingLetter>(static_cast<int>(pick(14)), -1, static_cast<char16_t>(u'а' + pick(30)));
            level->LettersInPool.push_back(letter);
            if (random() % 2) level->LettersInWordContainer.push_back(letter);
            if (!level->LettersInPool.empty()) {
                auto& any = *level->LettersInPool[pick(level->LettersInPool.size())];
                any.IsLocked = !any.IsLocked;
                any.CellIndexWordContainer = static_cast<int>(pick(10));
            }
        }
        break;
    case 4:
        if (level && !level->TranslatableFields.empty()) {
            const std::u16string words[] = {u"Кошка", u"Dog", u"Straße", u"a\"b\\c", u"\U0001F431", std::u16string(1, u'\xD800'), u""};
            SetLevelWord(*level, pick(level->TranslatableFields.size()), words[pick(7)]);
        }
        break;
    case 5:
        if (!data.AllCategories.empty()) {
            auto& slot = data.AllCategories[pick(data.AllCategories.size())];
            slot = slot ? nullptr : MakeCategory(static_cast<int>(pick(9)));
        }
        break;
    case 6:
        if (random() % 2 || data.AllCategories.empty()) data.AllCategories.push_back(MakeCategory(static_cast<int>(pick(9))));
        else data.AllCategories.erase(data.AllCategories.begin() + static_cast<long>(pick(data.AllCategories.size())));
        break;
    case 7:
        // A record replaced by an equal one, as loading a save does: the same text, whichever way it is made.
        if (category && !category->Levels.empty()) {
            auto& slot = category->Levels[pick(category->Levels.size())];
            if (slot) slot = std::make_shared<Level>(*slot);
        }
        break;
    case 8:
        if (random() % 3 == 0) data.Alphabet.reset();
        else data.Alphabet = std::vector<char16_t>{static_cast<char16_t>(u'a' + pick(26))};
        break;
    case 9:
        if (category) category->CurrentProgressDownload = floats[pick(7)];
        break;
    case 10:
        if (category && !category->Levels.empty()) category->Levels[pick(category->Levels.size())] = nullptr;
        break;
    case 11:
        // Levels come and go, so every later level's place in the state moves.
        if (category) {
            if (random() % 2 || category->Levels.empty())
                category->Levels.insert(category->Levels.begin() + static_cast<long>(pick(category->Levels.size() + 1)),
                                        MakeLevel(static_cast<int>(pick(99)), u"Hund"));
            else
                category->Levels.erase(category->Levels.begin() + static_cast<long>(pick(category->Levels.size())));
        }
        break;
    default: break;
    }
}

// The pieces joined are the full text; and the pieces of earlier saves, which the settings writer may still
// be holding, keep their own texts whatever later saves change.
TEST(SaveTextTest, AfterRandomChangesTheTextIsTheFullSerialisationByteForByte) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        GameData data = MakeState();
        SaveText save;
        std::vector<std::pair<engine::TextPieces, std::string>> earlier;
        for (int step = 0; step < 300; ++step) {
            const int changes = static_cast<int>(random() % 3);
            for (int c = 0; c < changes; ++c) Change(data, random);
            engine::TextPieces pieces = save.Write(data);
            const std::string full = GameDataJson::ToJson(data);
            ASSERT_EQ(pieces.Joined(), full) << "step " << step;
            ASSERT_EQ(pieces.Size(), full.size()) << "step " << step;
            earlier.emplace_back(std::move(pieces), full);
            if (earlier.size() > 8) earlier.erase(earlier.begin());
            for (const auto& [kept, text] : earlier) ASSERT_EQ(kept.Joined(), text) << "step " << step;
        }
    }
}

// Only what changed is written again: the levels that changed, and the categories that hold them.
TEST(SaveTextTest, WritesAgainOnlyTheCategoriesThatChanged) {
    GameData data = MakeState();
    SaveText save;
    save.Write(data);
    EXPECT_EQ(save.LastRewritten(), data.AllCategories.size());
    save.Write(data);
    EXPECT_EQ(save.LastRewritten(), 0u);

    data.CurrentPlayer->Coins = 50;
    EXPECT_EQ(save.Write(data).Joined(), GameDataJson::ToJson(data));
    EXPECT_EQ(save.LastRewritten(), 0u);

    data.AllCategories[3]->Levels[2]->Points.push_back(std::make_shared<Point>(1.0f, 2.0f, 0.0f, 90.0f));
    EXPECT_EQ(save.Write(data).Joined(), GameDataJson::ToJson(data));
    EXPECT_EQ(save.LastRewritten(), 1u);
    EXPECT_EQ(save.LastRewrittenLevels(), 1u);

    // A category's own field changes its text, and none of its levels.
    data.AllCategories[2]->ImgCounter = 9;
    EXPECT_EQ(save.Write(data).Joined(), GameDataJson::ToJson(data));
    EXPECT_EQ(save.LastRewritten(), 1u);
    EXPECT_EQ(save.LastRewrittenLevels(), 0u);

    data.AllCategories[3]->Levels[2]->Points.back()->size = 91.0f;
    SetLevelWord(*data.AllCategories[1]->Levels[0], 1, u"Hund");
    EXPECT_EQ(save.Write(data).Joined(), GameDataJson::ToJson(data));
    EXPECT_EQ(save.LastRewritten(), 2u);

    // Loading replaces every record with an equal one: nothing to write again.
    ASSERT_TRUE(GameDataJson::FromJson(GameDataJson::ToJson(data), data));
    EXPECT_EQ(save.Write(data).Joined(), GameDataJson::ToJson(data));
    EXPECT_EQ(save.LastRewritten(), 0u);

    // A load that brings one other word: that level alone is new, in the text read or in the plain form.
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain reader" : "general reader");
        GameData other = data;
        other.AllCategories[4] = std::make_shared<Category>(*data.AllCategories[4]);
        other.AllCategories[4]->Levels[5] = std::make_shared<Level>(*data.AllCategories[4]->Levels[5]);
        SetLevelWord(*other.AllCategories[4]->Levels[5], 0, plain ? u"Собака" : u"Мышь");
        const std::string text = GameDataJson::ToJson(other);
        ASSERT_TRUE(plain ? GameDataJson::FromJson(text, data) : GameDataJson::FromJsonGeneral(text, data));
        EXPECT_EQ(save.Write(data).Joined(), text);
        EXPECT_EQ(save.LastRewritten(), 1u);
        EXPECT_EQ(save.LastRewrittenLevels(), 1u);
    }
}

// The words are known by the identity of their list. A list freed while its print is kept could have its
// place taken by a new list with other words; the kept level holds it so that this cannot happen.
TEST(SaveTextTest, ANewWordListIsNeverTakenForTheOneItReplaced) {
    GameData data = MakeState();
    SaveText save;
    Level& level = *data.AllCategories[2]->Levels[3];
    const std::u16string words[] = {u"Лиса", u"Fox", u"Fuchs", u"Renard", u"Zorro", u"Volpe"};
    for (int round = 0; round < 24; ++round) {
        save.Write(data);
        // A few lists in a row, each freeing the one before: one of them would be allocated where the list
        // of the last save was, were that place free.
        for (int change = 0; change <= round % 4; ++change) SetLevelWord(level, 1, words[(round + change) % 6]);
        EXPECT_EQ(save.Write(data).Joined(), GameDataJson::ToJson(data)) << round;
    }
}

} // namespace
