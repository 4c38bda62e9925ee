#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/GameData.h"
#include "game/data/SaveText.h"
#include "game/shell/MonoSingleton.h"

// Owns the one game state of the run: loads the saved text into it whenever a scene that carries a
// manager is loaded, saves it on request and on quit, builds the decoy alphabet, keeps the coins and
// finds categories. The first manager is kept across scene loads; later copies remove themselves.
class DataManager : public MonoSingleton<DataManager> {
public:
    static const char* ClassName() { return "DataManager"; }

    // The game state; the same record for every manager of the run.
    std::shared_ptr<::GameData> GameData = SharedGameData();

    // The instance that answers. A copy that removed itself hands back the kept manager, which holds
    // the same state.
    static DataManager* I();
    static void SetI(DataManager* manager);
    inline static bool forDestroy = false;

    // The run's one state record, read from the shipped data set the first time it is asked for.
    static std::shared_ptr<::GameData> SharedGameData();
    // The stored-settings key that keeps the first saved text the loader could not read (SavedGame).
    static constexpr const char* UNREADABLE_GAME_DATA_KEY = "GameData.unreadable";

    void SaveGameState();
    // Spends coins when the balance allows it; never drives it negative. Does not save.
    bool BuyForCoins(int price);
    // Earns coins, and saves unless the player is in debug mode.
    void AddPrize(int prize);
    // Empties the board of the current level of every opened category. Does not save.
    void CleanAllLastLevelsInCategeroies();
    void ReloadAlphabet();
    void LoadAlphabet();
    // The tutorial category's name in the current language; nothing when there is none.
    std::optional<std::u16string> GetNameOfTutorialCategory() const;
    std::vector<std::shared_ptr<::GameData::Category>>& GetCategories();
    std::shared_ptr<const ::GameData::CategoryTranslatableField> GetTranslatableFieldOfCategory(
        const ::GameData::Category& category) const;
    std::shared_ptr<::GameData::Category> GetCategoryByName(const std::u16string& categoryName) const;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    void LoadGameState();
    static void ResetClassState();

    bool _kept = false;
    inline static engine::Ref<DataManager> _instance{};
    inline static engine::Ref<DataManager> _keptManager{};
    inline static std::shared_ptr<::GameData> _sharedGameData{};
    // Saves write again only the categories that changed since the last save.
    inline static SaveText _saveText{};
};
