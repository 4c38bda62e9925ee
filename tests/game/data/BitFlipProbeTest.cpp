// The bit-flip probe: single bits flipped at random in a settings file that holds a saved game of the
// shipped size, each loaded as the game loads it, and classified. The saved text is a newer state than its
// last good copy, so which of them was loaded shows. No flip may yield a silently altered state.
// LUMIVEX_BITFLIP_FLIPS and LUMIVEX_BITFLIP_SEED change the number of flips (30) and the seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/ConstantsManager.h"
#include "game/data/GameData.h"
#include "game/data/GameDataJson.h"
#include "game/data/SavedGame.h"

namespace {

using engine::PlayerPrefs;
using engine::SettingsStore;

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// as strtoul does, and not the fallback.
unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// The settings stored next to the saved game. The same values are compared again after each flip.
struct Settings {
    std::string localization = "Russian";
    std::string category = "Животные";
    int sound = 1;
};

TEST(BitFlipProbe, NoFlipYieldsASilentlyAlteredState) {
    engine::Log::SetEcho(false);
    const auto shipped = engine::Resources::LoadText("Data/GameData");
    ASSERT_TRUE(shipped);
    GameData older;
    ASSERT_TRUE(GameDataJson::FromJson(*shipped, older));
    // The shipped text is read and written once, because the states compared with it later also
    // come out of ToJson; the raw file could differ in layout alone.
    const std::string shippedText = GameDataJson::ToJson(older);
    for (int i = 0; i < 3; ++i) older.AllCategories[0]->Levels[i]->IsCompleted = true;
    older.CurrentPlayer->Coins = 130;
    GameData newer;
    // The newer state is made through JSON so that it has records of its own. Levels and player
    // are held by pointer, so a plain copy would share them, and the changes below would reach the
    // older state too, whose text is taken only afterwards.
    ASSERT_TRUE(GameDataJson::FromJson(GameDataJson::ToJson(older), newer));
    newer.AllCategories[0]->Levels[3]->IsCompleted = true;
    newer.CurrentPlayer->Coins = 140;
    const std::string olderText = GameDataJson::ToJson(older);
    const std::string newerText = GameDataJson::ToJson(newer);
    ASSERT_GT(newerText.size(), 100u * 1024u);

    engine::test::TempDir original;
    const Settings settings;
    {
        PlayerPrefs::Use(SettingsStore::Open(original.path()));
        PlayerPrefs::SetString(ConstantsManager::LOCALIZATION_KEY, settings.localization);
        PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, settings.category);
        PlayerPrefs::SetInt(ConstantsManager::SOUND_KEY, settings.sound);
        PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, olderText);
        GameData loaded;
        // Order matters here: loading the older text makes it the good copy, and the newer text is
        // stored after that without being loaded. The file then holds two states that can be told
        // apart, 130 coins against 140.
        ASSERT_EQ(SavedGame::Load(loaded), SavedGame::Outcome::Loaded);  // the good copy is now the older state
        PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, newerText);
        // Lets go of the store before its file is read as plain bytes.
        PlayerPrefs::Use(nullptr);
    }
    const std::string bytes = engine::test::ReadFile(original / "settings.db");
    // With a write-ahead log left over, part of the data could be outside settings.db, and flips
    // in that file alone would miss it.
    ASSERT_FALSE(std::filesystem::exists(original / "settings.db-wal"));

    const unsigned long flips = EnvNumber("LUMIVEX_BITFLIP_FLIPS", 30);
    // The seed is fixed unless the environment changes it, so a failing bit can be found again by
    // running the same sequence.
    std::mt19937_64 random(EnvNumber("LUMIVEX_BITFLIP_SEED", 20240516));
    // Both ends of the range can be drawn, hence the - 1: the last bit of the last byte is the
    // highest.
    std::uniform_int_distribution<size_t> bit(0, bytes.size() * 8 - 1);
    std::map<std::string, int> tally;
    std::vector<std::string> altered;
    for (unsigned long n = 0; n < flips; ++n) {
        const size_t at = bit(random);
        std::string flipped = bytes;
        // Bit 13, for example, lies in byte 1, and the mask is 1 << 5 = 32.
        flipped[at / 8] = static_cast<char>(flipped[at / 8] ^ (1 << (at % 8)));
        // Each flip gets a new folder, so neither the damage nor what the load writes carries over
        // to the next one.
        engine::test::TempDir folder;
        engine::test::WriteFile(folder / "settings.db", flipped);
        engine::Log::Clear();
        PlayerPrefs::Use(SettingsStore::Open(folder.path()));
        GameData state;
        // The state starts out as the shipped one, as in a new game. A load that takes nothing
        // over leaves it so, and the text then equals shippedText.
        ASSERT_TRUE(GameDataJson::FromJson(*shipped, state));
        const SavedGame::Outcome outcome = SavedGame::Load(state);
        const std::string text = GameDataJson::ToJson(state);
        const bool reported = !engine::Log::ErrorLines().empty();
        // A setting may be lost to damage, but only with a report; it may never change unnoticed.
        SettingsStore& store = PlayerPrefs::Store();
        // Holds when each of the three settings either has its old value or is gone altogether
        // with an error logged. A changed value fails even with a report, and a lost one fails
        // without.
        const bool settingsSound =
            (store.GetString(ConstantsManager::LOCALIZATION_KEY) == settings.localization ||
             (reported && !store.HasKey(ConstantsManager::LOCALIZATION_KEY))) &&
            (store.GetString(ConstantsManager::PP_CURRENT_CATEGORY) == settings.category ||
             (reported && !store.HasKey(ConstantsManager::PP_CURRENT_CATEGORY))) &&
            (store.GetInt(ConstantsManager::SOUND_KEY) == settings.sound ||
             (reported && !store.HasKey(ConstantsManager::SOUND_KEY)));
        // Closes the store while its folder still exists. The reference store must not be used
        // after this.
        PlayerPrefs::Use(nullptr);

        std::string kind;
        // The settings come first, so an altered setting counts even when the game itself loaded
        // intact. The older state and the shipped one are accepted only with a report, and
        // whatever matches none of the known texts is an alteration.
        if (!settingsSound) kind = "silently altered";
        else if (text == newerText && outcome == SavedGame::Outcome::Loaded) kind = "loaded intact";
        else if (text == olderText && outcome == SavedGame::Outcome::LoadedGoodCopy && reported) kind = "fell back to the good copy";
        else if (text == shippedText && reported) kind = "reset";
        else kind = "silently altered";
        ++tally[kind];
        if (kind == "silently altered") altered.push_back("bit " + std::to_string(at));
    }
    std::string figures;
    for (const auto& [kind, count] : tally) figures += kind + ": " + std::to_string(count) + "; ";
    std::printf("bit-flip probe, %lu flips in a file of %zu bytes: %s\n", flips, bytes.size(), figures.c_str());
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(altered.empty()) << altered.size() << " silently altered, first at " << altered.front();
    engine::Log::SetEcho(true);
}

} // namespace
