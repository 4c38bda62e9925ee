#pragma once
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Bar;
class Button;
class GameObject;
class Image;
class ScrollView;
class Text;
class Transform;
}

// The language block of a settings card: a row with the chosen language's flag and English name,
// and below it the list of languages, rolled up until the row is tapped. The list shows
// `visibleEntries` entries without scrolling; more scroll, with a scroll bar. The tap catcher
// lies under the parent, its image off, until the list opens; it then moves behind the list.
//   ClickInterceptor              the tap catcher (image, button), far larger than the canvas
//   LanguageBlock                 tagged for the entries to find it
//     BlockWithOneLanguage        the row (button): Name (the first text), Icon (the flag), Caption
//     LanguageList                own image (the scrolling background), animator, scroll view;
//                                 its pivot on its top edge, rolled up (scale y 0) at rest
//       ContentBackground         the background of a list that does not scroll
//       Content                   a column of entries
//       Scrollbar/Handle
struct LanguageBlockOptions {
    engine::Vec2 rowSize{720.f, 140.f};
    engine::Vec2 at{};
    float entryHeight = 120.f;
    float visibleEntries = 4.f;
};

struct LanguageBlockParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* row = nullptr;
    engine::Button* rowButton = nullptr;
    engine::Text* name = nullptr;
    engine::Image* icon = nullptr;
    engine::GameObject* list = nullptr;
    engine::Animator* animator = nullptr;
    engine::ScrollView* scroll = nullptr;
    engine::GameObject* content = nullptr;
    engine::Image* contentBackground = nullptr;
    engine::GameObject* scrollbar = nullptr;
    engine::GameObject* interceptor = nullptr;
    engine::Button* interceptorButton = nullptr;
};

LanguageBlockParts BuildLanguageBlock(engine::Transform* parent, const LanguageBlockOptions& options = {});

// One entry of the list, as the last child of the list's content: the flag and the English name.
struct LanguageEntryParts {
    engine::GameObject* root = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::Button* button = nullptr;
};

LanguageEntryParts BuildLanguageEntry(engine::Transform* content, float height = 120.f);
