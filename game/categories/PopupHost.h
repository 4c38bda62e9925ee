#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DialogCntrl;

// A scene's fade panel and the pop-ups over it, in one place. It sits on the fade panel (a
// full-screen dimming object with a button). Opening a pop-up shows the panel, moves it to the
// child position the scene names (its drawing order among the pop-ups) and makes its tap the
// close of that pop-up alone; a closing slide hides the panel when it ends, unless another pop-up
// has taken the panel in the meantime.
class PopupHost : public engine::Component {
public:
    // Shows the panel at `childPosition` (-1 keeps its place) and binds its tap to `close`.
    void Open(std::function<void()> close, int childPosition = -1);
    // Binds the tap to `close` without showing the panel.
    void Rebind(std::function<void()> close);
    void ShowFade();
    void HideFade();
    void MoveTo(int childPosition);
    // A completion action for a closing slide: hides the panel unless it has been taken since.
    std::function<void()> HideFadeLater();

    // The slides of a pop-up; a missing one is skipped (and a hide still runs its action).
    static void ShowPopup(DialogCntrl* popup);
    static void HidePopup(DialogCntrl* popup, std::function<void()> whenHidden = nullptr);

    // Binds a member operation of a live component; the tap does nothing once it is gone.
    template <class Target>
    static std::function<void()> Call(Target* target, void (Target::*operation)()) {
        const engine::Ref<Target> ref(target);
        return [ref, operation] {
            if (Target* live = ref.get()) (live->*operation)();
        };
    }

    bool fadeShown() const;

    std::string TypeName() const override { return "PopupHost"; }

private:
    uint64_t _owner = 0;
};
