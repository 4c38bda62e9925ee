#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/TapRouter.h"

namespace engine {

class GameObject;
class Image;

// Keyboard play: a focus that moves over the objects a finger could tap now, and a tap at the
// focused object's centre through the tap routing (so whatever lies over that point gets it, as
// under a finger). An object is a focus target when it is active, has a clickable tap handler, is
// not a full-screen layer (fade panels, tap catchers), and a tap at its centre reaches its handler;
// an object in a scroll view counts while the view itself can be tapped, and is scrolled into the
// viewport when focused. The focus shows as a ring ("FocusRing", made the last child of the focused
// object's root, so it is drawn over everything there) and is forgotten with the scene.
class KeyboardFocus {
public:
    enum class Move { Next, Previous, Up, Down, Left, Right };

    // The focus targets in reading order: rows from the top (centres within half the smaller height
    // share a row), left to right within a row.
    static std::vector<GameObject*> Targets();
    // The focused object; null when there is none or it stopped being a target.
    static GameObject* Focused();
    // Next and Previous step through the reading order and wrap; the arrows go to the nearest target
    // that way (none: the focus stays). With no focus every move takes the first target. Returns
    // the new focus (null when there is no target).
    static GameObject* MoveFocus(Move move);
    // Puts the focus on `object` when it is a target.
    static bool Focus(GameObject* object);
    // Taps the focused object's centre; with no focus it only focuses the first target and taps
    // nothing.
    static TapRouter::Result Activate();
    static void Clear();
    // Taps `object` where a finger could reach it: at the first point of a grid over the canvas
    // part of its rectangle where a tap reaches its handler (for layers such as a pop-up's dimming
    // panel, whose centre lies under the pop-up). Undelivered when no such point exists.
    static TapRouter::Result TapUncovered(GameObject* object);

    // Ring look: this far outside the object, this thick.
    static constexpr float kRingMargin = 10.f;
    static constexpr float kRingWidth = 8.f;
    static constexpr float kRingInnerWidth = 3.f;
};

// The ring's component: follows the focused object every frame (after slides and scrolls) and hides
// while it is not a target.
class FocusRing : public Component {
public:
    std::string TypeName() const override { return "FocusRing"; }
    Ref<GameObject> target;
    void Follow();

protected:
    void Update() override { Follow(); }
};

} // namespace engine
