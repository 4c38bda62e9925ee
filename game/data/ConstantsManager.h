#pragma once
#include <cstdint>

// The game's fixed values: prices and prizes in coins, stored-settings keys and their values, scene names
// and analytics event names, plus the enumerations the records share. Texts are UTF-8 (all ASCII).
class ConstantsManager {
public:
    // How a locked category is offered; 1 has no behaviour of its own.
    enum class TypeOfPrice : std::int32_t {
        VIRTUAL_CURRENCY = 0,
        WATCH_AD = 2,
    };

    enum class StateOfCategories : std::int32_t {
        DEFAULT = 0,
        FREE = 1,
        OPENED = 2,
        HIT_OFFER = 3,
        WITH_DISCOUNT = 4,
    };

    enum class StateSound : std::int32_t {
        BUTTON_CLICK = 0,
        CLICK_TO_IMAGE = 1,
    };

    enum class StepsTutorial : std::int32_t {
        START = 0,
        COMPLETED = 100,
        CLICK_ON_IMAGE = 101,
        CLICK_ON_LETTER_IN_POOL = 102,
    };

    enum class CategoryNames : std::int32_t {
        Animals = 0,
        Sport = 1,
        Food = 2,
        Nature = 3,
        Cities = 4,
        Literature = 5,
        Personality = 6,
        Music = 7,
        Flags = 8,
        Movies = 9,
    };

    // Prices and prizes, in coins.
    static constexpr int PRICE_BIG_CLICK = 1;
    static constexpr int PRICE_HINT = 10;
    static constexpr int PRICE_SKIP_LEVEL = 30;
    static constexpr int PRIZE_FOR_COMPLETE_LEVEL = 10;
    static constexpr int PRIZE_FOR_REWARDED_VIDEO = 10;
    static constexpr int PRIZE_FOR_CATEGORY_DEFAULT = 10;
    static constexpr int CATEGORY_DEFAULT_PRICE = 100;
    static constexpr int CATEGORY_HIT_PRICE = 50;
    static constexpr int CATEGORY_DISCOUNT_PRICE = 30;

    // Stored-settings keys, with the values of the on/off ones (1 on, -1 off, so a missing key is neither).
    static constexpr const char* PP_GAME_DATA = "GameData";
    static constexpr const char* LOCALIZATION_KEY = "localization";
    static constexpr const char* PP_CURRENT_CATEGORY = "CurrentCategory";
    static constexpr const char* PP_COMPLETED_CATEGORY = "CompletedCategory";
    static constexpr const char* IS_FIRST_LOAD_START_SCENE_KEY = "IsFirstLoadOfStartScene";
    static constexpr int FIRST_LOAD_START_SCENE_TRUE = 1;
    static constexpr int FIRST_LOAD_START_SCENE_FALSE = -1;
    static constexpr const char* SOUND_KEY = "SoundOn";
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = -1;
    static constexpr const char* MUSIC_KEY = "MusicOn";
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = -1;
    static constexpr const char* KEY_FOR_TUTORIAL = "KeyForTutorial";
    static constexpr const char* TUTORIAL = "Tutorial";
    static constexpr int TUTORIAL_LOAD_SCENE_TRUE = 1;
    static constexpr int TUTORIAL_LOAD_SCENE_FALSE = -1;
    static constexpr const char* IS_TUTORIAL_LOAD_SCENE_KEY = "IsTutorialLoadScene";
    static constexpr const char* KEY_FOR_LOAD_SCENE_CATEGORIES = "KeyForLoadSceneCategories";

    // Scene names. The level scene itself is loaded as "TestPlay".
    static constexpr const char* START_SCENE = "Category_selection_scene";
    static constexpr const char* MAIN_GAME_SCENE = "To_play_game_scene";

    // Analytics event names.
    static constexpr const char* TutorialStepOne = "Tutorial click on the category";
    static constexpr const char* TutorialStepTwo = "Tutorial click on the picture";
    static constexpr const char* TutorialStepThree = "Tutorial click on the pool letters";
    static constexpr const char* TutorialStepFour = "Tutorial click on the back button";
    static constexpr const char* OpenWithDiscountCategory = "Open with discount category";
    static constexpr const char* LevelCompleted = "Level Completed";
    static constexpr const char* ClickOnHint = "Click on hint";
    static constexpr const char* ClickOnHintRewarded = "hint for Rewarded";
    static constexpr const char* TapToPicture = "Tap to picture";
    static constexpr const char* ClickSkipLevel = "Skip level";
};
