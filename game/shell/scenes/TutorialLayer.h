#pragma once

namespace engine {
class Button;
class GameObject;
class Transform;
}
class CursorCntrl;
class GameController;
class TutorialController;

// Scene content of the tutorial layer of the category-selection scene: the level screen's prefabs
// as a variant with its own level controller in tutorial mode, the tutorial picture and its marked
// points, and the guide cursor. It has no next-level, back, hint, rewarded-video or coins button
// and no pop-up; the one way out is the bottom button that ends the tutorial.
//
// Under the given parent, full screen and inactive until the tutorial tile is tapped:
//   TutorialCanvas                 the layer's root (TutorialController.Canvas)
//     0 Background                 swallows taps, so nothing of the category screen behind is reached
//     1 AnswerRow                  Cell0..Cell9 (its delete button stays hidden)
//     2-4 Highlight3, Highlight4, Highlight5   glowEffectOne: behind the word's slots, by word length
//     5 Pool                       Slot0..Slot9 (five a row), each with "EmptyObjectLetterPool";
//                                  its input receiver is the controller's GR
//     6 CursorCntrl                the guide cursor, at rest; the letter step puts it back here
//     7 BottomBar/SkipButton       ends the tutorial (BottomButtonsTransform, SkipButton/Label)
//     8 Picture/PictureArea        the tutorial picture (ImageTransform), ImageManagerTutorial on its
//                                  HideImage, Point0..Point2 and the blackout over everything before it
//     9 CaptionCard/Caption        what the current step asks for
//    10 ClickZones                 EmptyObject (tagged "EmptyObject") and the bottom click interceptor
//    11 TapShield                  over everything, taking taps only while the cursor moves on (and,
//                                  over the category screen, for a moment after the tutorial ends)
//    12 TutorialController         tagged "TutorialController": the layer's GameController and the
//                                  TutorialController
// The controllers come last so that every widget is awake when they start.
struct TutorialLayerParts {
    engine::GameObject* root = nullptr;
    GameController* game = nullptr;
    TutorialController* tutorial = nullptr;
    CursorCntrl* cursor = nullptr;
    engine::Button* skip = nullptr;
};

// Builds the layer, wired within itself; the caller gives its level controller the category
// selection's controller (_gameControllerStartScene).
TutorialLayerParts BuildTutorialLayer(engine::Transform* parent);
