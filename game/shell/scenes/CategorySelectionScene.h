#pragma once

// Scene content of the category-selection scene "Category_selection_scene" (build position 1) on
// the 1080 x 1920 reference canvas:
//
//   DataManager, LocalizationManager, AudioManager   the kept managers, created first
//   Main Camera
//   GameController          tagged "GameController": GameControllerStartScene
//   ShowRewarded            the rewarded videos for coins
//   Canvas
//     GOCategoryScreen      the category screen and its input receiver (GRCategoryScreen); its
//                           children, in drawing order, are listed in CategorySelectionScene.cpp
//     PanelInitialScreen    the first start's logo and play button, over everything
//
// Main paths (for tests and the automation mode):
//   Canvas/PanelInitialScreen/PlayButton
//   Canvas/GOCategoryScreen/MainCategoryPanel/TopBar/SettingsButton, .../BackButtonLb, .../PlusButton
//   Canvas/GOCategoryScreen/MainCategoryPanel/TopBar/Coins/CoinsForCategoryScreen
//   Canvas/GOCategoryScreen/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category<Id>
//   Canvas/GOCategoryScreen/MainCategoryPanel/PanelCloseCategoryInner/CloseCategoryList/ContainerCategories/Category<Id>
//   Canvas/GOCategoryScreen/CategoryDetailsBlock/StartButton, .../CompletionNumber, .../ProgressBar/Fill
//   Canvas/GOCategoryScreen/FadePanelMain
//   Canvas/GOCategoryScreen/<pop-up>/PrimaryButton, .../SecondaryButton (the pop-ups and the offer
//   dialog are listed in CategorySelectionPopups.h)
//   Canvas/GOCategoryScreen/TutorialCanvas/...   the tutorial layer (TutorialLayer.h)
void BuildCategorySelectionScene();
