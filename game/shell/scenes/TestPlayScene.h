#pragma once

// Scene content of the level scene "TestPlay" on the 1080 x 1920 reference canvas:
//
//   DataManager, LocalizationManager, AudioManager   the kept managers, created first
//   Main Camera
//   GameController          tagged "GameControllerGame": the level controller
//   ShowRewarded            the rewarded videos for coins and for a hint
//   Interstitial_Cntrl      the adverts between levels
//   Canvas
//     Screen
//       Background
//       TopBar/BackButton, TopBar/Coins (opens the coins panel; its CoinsText shows the balance)
//       Picture/PictureArea/...     MainImage, HideImage (the cover), ContainerMask, HintsContainer
//       AnswerRow               Cell0..Cell9 (each with a Letter text) and DeleteButton
//       Pool                    tagged "LettersPool": Slot0..Slot6 upper row, Slot7..Slot13 lower row
//       BottomBar/HintButton, BottomBar/RewardedButton, BottomBar/SkipButton
//       NextLevelButton         shown once the word is found
//     FadePanel, SkipLevelPanel, AlertNotEnoughMoney, PopupForInternetConnectionSceneTwo,
//     AlertUseAHint, BankPanelMain   (pop-ups: PrimaryButton and SecondaryButton each)
void BuildTestPlayScene();
