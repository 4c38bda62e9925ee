#pragma once

namespace engine {
class GameObject;
class Image;
class InvertedMaskImage;
class Transform;
}
class ImageManager;

// Scene content of the level's picture: a square picture with rounded corners on a card with a
// soft shadow, the patterned cover over it, the container of the round masks and, below, the row
// of icons of the openings (free ones first, then the paid ones after a small gap).
//
// Under the given parent, centred on its origin:
//   PictureArea                 the picture's square (side x side); ImageManager.Container
//     Frame                     the card and its shadow, 12 units larger on every side
//     MainImage                 the picture (GameController.MainImage); white until a picture is set
//     HideImage                 the cover (GameController.HideImage), carrying the ImageManager
//     ContainerMask             tagged "ContainerMask": Mask0, Mask1, ... appear here
//     HintsContainer            the icon row, centred 64 units below the square: Hint0, Hint1, ...
// So the area takes the square plus 100 units below it.
struct PictureAreaOptions {
    float side = 900.f;
    // The tutorial picture carries ImageManagerTutorial (its TutorialController is wired by the
    // tutorial's scene content).
    bool tutorial = false;
    int countSmallClick = 3;
    int countBigClick = 3;
    float smallAreaShare = 0.04f;
    float bigAreaShare = 0.09f;
};

struct PictureAreaParts {
    engine::GameObject* root = nullptr;
    engine::Image* MainImage = nullptr;
    engine::InvertedMaskImage* HideImage = nullptr;
    // Its GameController is the caller's to wire; CurrentLevel is set by the level controller.
    ::ImageManager* ImageManager = nullptr;
    engine::GameObject* ContainerMask = nullptr;
    engine::GameObject* HintsContainer = nullptr;
};

// Builds the picture area; call it inside the scene's build scope (a scene builder is one).
PictureAreaParts BuildPictureArea(engine::Transform* parent, const PictureAreaOptions& options = {});
