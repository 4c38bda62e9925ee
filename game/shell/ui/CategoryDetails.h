#pragma once
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}

// The details panel of a category: a white card with the category's title, its picture large on
// the left, "Completed" and the completion number on the right, a bar across that fills up to
// the number, and the start button at the bottom. It rests at `at` (off-screen to the right).
//   <name>
//     TitleCategory
//     FullImageCategory
//     CompletedLabel, CompletionNumber, PercentSign
//     ProgressBar/Fill      the track and its filled image (fill amount 0..1)
//     StartButton
struct CategoryDetailsOptions {
    engine::Vec2 size{1016.f, 840.f};
    engine::Vec2 at{1400.f, -460.f};
};

struct CategoryDetailsParts {
    engine::GameObject* root = nullptr;
    engine::Text* title = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* number = nullptr;
    engine::GameObject* bar = nullptr;
    engine::Image* barFill = nullptr;
    engine::Button* start = nullptr;
};

CategoryDetailsParts BuildCategoryDetails(engine::Transform* parent, const char* name,
                                          const CategoryDetailsOptions& options = {});
