#include "game/data/SavedGame.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/ConstantsManager.h"
#include "game/data/GameDataJson.h"

namespace {

std::string KeptKey(int n) {
    return n == 1 ? std::string(SavedGame::UNREADABLE_KEY) : std::string(SavedGame::UNREADABLE_KEY) + "." + std::to_string(n);
}

} // namespace

// Keeps the text of `from` under the first free kept key: moved when the store cannot serve it (damaged),
// copied otherwise, so that the saved text itself stays as it is until the next save. A text already kept
// is not kept twice (every scene load reads the saved text again). Returns where it is, or "" when not kept.
std::string SavedGame::Keep(std::string_view from, const std::string& text, bool move) {
    engine::SettingsStore& store = engine::PlayerPrefs::Store();
    for (int n = 1; n <= MAX_KEPT; ++n) {
        const std::string key = KeptKey(n);
        if (store.IsDamaged(key)) continue;
        if (store.HasKey(key)) {
            if (!move && store.GetString(key) == text) return key;
            continue;
        }
        if (move) return store.MoveKey(from, key) ? key : std::string();
        store.SetString(key, text);
        return key;
    }
    return {};
}

bool SavedGame::LoadGoodCopy(GameData& data, std::string& error) {
    engine::SettingsStore& store = engine::PlayerPrefs::Store();
    if (store.IsDamaged(GOOD_COPY_KEY)) {
        error = "the last good copy is damaged too";
        Keep(GOOD_COPY_KEY, {}, true);
        return false;
    }
    if (!store.HasKey(GOOD_COPY_KEY)) {
        error = "there is no last good copy";
        return false;
    }
    const std::string good = store.GetString(GOOD_COPY_KEY);
    if (GameDataJson::FromJson(good, data, &error)) return true;
    error = "the last good copy cannot be read either (" + error + ")";
    Keep(GOOD_COPY_KEY, good, false);
    return false;
}

SavedGame::Outcome SavedGame::Load(GameData& data) {
    engine::SettingsStore& store = engine::PlayerPrefs::Store();
    const char* const key = ConstantsManager::PP_GAME_DATA;
    std::string why;
    std::string kept;
    const bool damaged = store.IsDamaged(key);
    if (damaged) {
        why = "it is damaged (its checksum fails, or it is too large to read)";
        kept = Keep(key, {}, true);
    } else {
        const std::string text = store.GetString(key);
        if (text.empty()) return Outcome::NoSave;
        if (GameDataJson::FromJson(text, data, &why)) {
            if (store.GetString(GOOD_COPY_KEY) != text || store.IsDamaged(GOOD_COPY_KEY)) store.SetString(GOOD_COPY_KEY, text);
            return Outcome::Loaded;
        }
        kept = Keep(key, text, false);
    }
    const std::string keptNote = kept.empty() ? "; it could not be kept aside (" + std::to_string(MAX_KEPT) +
                                                    " damaged texts are kept already)"
                                              : "; it is kept under \"" + kept + "\"";
    std::string goodError;
    if (LoadGoodCopy(data, goodError)) {
        // A moved text leaves no saved game behind; the good copy takes its place until the next save.
        if (damaged) store.SetString(key, store.GetString(GOOD_COPY_KEY));
        engine::Log::Error("The saved game cannot be read (" + why + ")" + keptNote +
                           " and the last good copy (\"" + GOOD_COPY_KEY + "\") is loaded instead");
        return Outcome::LoadedGoodCopy;
    }
    engine::Log::Error("The saved game cannot be read (" + why + ")" + keptNote + ", and " + goodError +
                       ", so the game starts from the shipped content");
    return Outcome::Unreadable;
}
