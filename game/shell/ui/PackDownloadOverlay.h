#pragma once

namespace engine {
class Bar;
class GameObject;
class Text;
class Transform;
}

// What covers the screen while a picture pack downloads: a dimming layer that takes every tap, and
// a card with the bar and the percentage. Hidden at rest.
//   InterceptorForLoadPack
//     Card
//       Title, Bar/Handle, LoadingText
struct PackDownloadOverlayParts {
    engine::GameObject* root = nullptr;
    engine::Bar* bar = nullptr;
    engine::Text* percent = nullptr;
};

PackDownloadOverlayParts BuildPackDownloadOverlay(engine::Transform* parent);
