#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}
class CursorCntrl;
class DisplayingLetter;

// The tutorial's step machine on the tutorial layer of the category-selection scene. Only the
// operations the level play calls exist so far, and they do nothing; the level scene carries no
// tutorial controller, so its callers find none and go on.
class TutorialController : public engine::Component {
public:
    // The bottom button that ends the tutorial; the answer row makes it tappable on the right word.
    engine::Ref<engine::Button> SkipButton = nullptr;
    // The tutorial's guide cursor; its click pulse stops when the tutorial ends.
    engine::Ref<::CursorCntrl> CursorCntrl = nullptr;

    // Enables only the next pool button (a pool tap in tutorial mode).
    void ActivateNextButton() {}
    // A tap on the tutorial picture, before the picture handles it.
    void ClickOnImage() {}
    // A tapped pool letter has gone into the answer row.
    void ClickOnLetterInPool(const std::shared_ptr<DisplayingLetter>& letter) { (void)letter; }

    std::string TypeName() const override { return "TutorialController"; }
};
