#pragma once

namespace engine {
class Button;
class Transform;
}

// The button that leads on once the level is solved, with the "level completed" caption above
// it. Hidden until then (ButtonNextLevel shows it).
//   NextLevelButton      ButtonNextLevel; Label, Caption
struct NextLevelButtonOptions {
    float y = -581.f;
};

engine::Button* BuildNextLevelButton(engine::Transform* parent, const NextLevelButtonOptions& options = {});
