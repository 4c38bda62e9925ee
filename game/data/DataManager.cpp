/*
 * Runs the coins, lookups and decoy letters on one shared record that starts from the shipped data
 * set and then takes in the saved text. Each manager's GameData pointer is filled by
 * SharedGameData, so a change made through one shows in the others. Awake loads the save and
 * settles which manager answers; Start then rebuilds the alphabet, which needs the loaded levels.
 * Changes reach storage only through SaveGameState, so spending coins or clearing boards relies on
 * a later save.
 */
#include "game/data/DataManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "game/data/ConstantsManager.h"
#include "game/data/CurrentLanguageField.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveStatus.h"
#include "game/data/SavedGame.h"
#include "game/shell/KeepAlive.h"

namespace {
constexpr const char* kShippedDataSet = "Data/GameData";
// The alphabet build stops between categories once it holds more letters than this.
constexpr size_t kAlphabetStopAfter = 25;

// Coins stop at the ends of an int instead of wrapping round to the other sign.
int Saturated(long long coins) {
    // The clamp runs in long long, before the narrowing: 2147483647 + 10 comes back as 2147483647.
    return static_cast<int>(std::clamp<long long>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

std::shared_ptr<GameData> DataManager::SharedGameData() {
    engine::ClassState::Register(&DataManager::ResetClassState);
    if (_sharedGameData) return _sharedGameData;
    // Stored before the read, and FromJson commits only a text read in full, so a missing or
    // unreadable data set leaves a default state instead of null.
    _sharedGameData = std::make_shared<::GameData>();
    const auto shipped = engine::Resources::LoadText(kShippedDataSet);
    if (!shipped) {
        engine::Log::Error(std::string("The shipped data set \"") + kShippedDataSet + "\" is missing; starting empty");
    } else if (std::string error; !GameDataJson::FromJson(*shipped, *_sharedGameData, &error)) {
        engine::Log::Error(std::string("The shipped data set \"") + kShippedDataSet + "\" cannot be read (" + error + ")");
    }
    return _sharedGameData;
}

// Drops the cached save text along with the state it was written from; the next SharedGameData
// call reads the shipped data set again.
void DataManager::ResetClassState() {
    _instance.reset();
    _keptManager.reset();
    _sharedGameData.reset();
    _saveText.Clear();
    forDestroy = false;
}

DataManager* DataManager::I() {
    if (DataManager* m = _instance.get()) return m;
    return _keptManager.get();
}

void DataManager::SetI(DataManager* manager) { _instance = manager; }

void DataManager::Awake() {
    SetI(this);
    LoadGameState();
    // A false result leaves this copy passive: its Start and OnApplicationQuit then do nothing.
    _kept = KeepAlive::Apply(forDestroy, this);
    if (_kept) {
        _keptManager = this;
    } else if (DataManager* kept = _keptManager.get()) {
        // This copy is gone at the end of the frame; the kept one answers for the same state.
        SetI(kept);
    }
}

void DataManager::Start() {
    // Alphabet is a saved field, so the loaded one may hold letters of a language chosen earlier.
    if (_kept) ReloadAlphabet();
}

void DataManager::OnApplicationQuit() {
    if (_kept && !GameData->CurrentPlayer->Debug_Mode) SaveGameState();
}

void DataManager::LoadGameState() { SavedGame::Load(*GameData); }

void DataManager::SaveGameState() {
    engine::TextPieces text = _saveText.Write(*GameData);
    // A text over the bound would not read back: the previous save is worth more than it.
    const bool writable = !text.Empty() && text.Size() <= GameDataJson::kMaxTextBytes;
    // Told on both outcomes, ahead of the early return, so a refused save is noted as well.
    SaveStatus::NoteStateWritten(writable);
    if (!writable) {
        engine::Log::Error(text.Empty() ? std::string("The game state could not be written; the previous save is kept")
                                        : "The game state is " + std::to_string(text.Size()) +
                                              " bytes long, over the bound of a saved text; the previous save is kept");
        return;
    }
    engine::PlayerPrefs::SetTextPieces(ConstantsManager::PP_GAME_DATA, std::move(text));
}

bool DataManager::BuyForCoins(int price) {
    auto& player = *GameData->CurrentPlayer;
    // A price equal to the balance passes: 100 coins at price 100 leave 0.
    if (player.Coins < price) return false;
    // A price below zero (from a tampered save) gives coins; the balance stays within an int all the same.
    player.Coins = Saturated(static_cast<long long>(player.Coins) - price);
    return true;
}

void DataManager::AddPrize(int prize) {
    int& coins = GameData->CurrentPlayer->Coins;
    // Widened before adding, since an int sum could overflow before Saturated sees it.
    coins = Saturated(static_cast<long long>(coins) + prize);
    if (!GameData->CurrentPlayer->Debug_Mode) SaveGameState();
}

void DataManager::CleanAllLastLevelsInCategeroies() {
    for (const auto& category : GameData->AllCategories) {
        if (!category || category->CategoryState != ConstantsManager::StateOfCategories::OPENED) continue;
        const auto level = category->GetCurrentLevel();
        if (!level) continue;
        level->Points.clear();
        level->LettersInPool.clear();
        level->LettersInWordContainer.clear();
    }
}

void DataManager::ReloadAlphabet() {
    // LoadAlphabet keeps a list that already has letters, so without the reset this call would
    // change nothing.
    GameData->Alphabet.reset();
    LoadAlphabet();
}

void DataManager::LoadAlphabet() {
    if (GameData->Alphabet && !GameData->Alphabet->empty()) return;
    std::vector<char16_t> letters;
    for (const auto& category : GameData->AllCategories) {
        if (!category) continue;
        for (const auto& level : category->Levels) {
            if (!level) continue;
            const auto field = level->GetCurrentTranslatableField();
            if (!field) continue;
            // Works on UTF-16 units, so a character stored as a surrogate pair enters as two
            // separate entries.
            for (char16_t unit : field->Word)
                if (std::find(letters.begin(), letters.end(), unit) == letters.end()) letters.push_back(unit);
        }
        // Tested only after a whole category, so the list can pass the limit: 20 letters after one
        // category and 33 after the next stop at 33, while exactly 25 goes on.
        if (letters.size() > kAlphabetStopAfter) break;
    }
    GameData->Alphabet = std::move(letters);
}

std::optional<std::u16string> DataManager::GetNameOfTutorialCategory() const {
    for (const auto& category : GameData->AllCategories) {
        if (!category || category->Id != 0) continue;
        const auto field = GetTranslatableFieldOfCategory(*category);
        // The first category with Id 0 decides; without a usable name the search ends here.
        if (!field) return std::nullopt;
        return field->Name;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<GameData::Category>>& DataManager::GetCategories() { return GameData->AllCategories; }

std::shared_ptr<const GameData::CategoryTranslatableField> DataManager::GetTranslatableFieldOfCategory(
    const GameData::Category& category) const {
    return SelectCurrentLanguageField(category.TranslatableFields);
}

std::shared_ptr<GameData::Category> DataManager::GetCategoryByName(const std::u16string& categoryName) const {
    const std::u16string wanted = engine::ToUpperSimple(categoryName);
    for (const auto& category : GameData->AllCategories) {
        // Only the first listed name is compared, whatever the current language, so callers need
        // that name and not the translated one.
        if (!category || category->TranslatableFields.empty() || !category->TranslatableFields[0]) continue;
        if (engine::ToUpperSimple(category->TranslatableFields[0]->Name) == wanted) return category;
    }
    return nullptr;
}
