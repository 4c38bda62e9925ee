#pragma once

// Whether the player's progress reaches storage, for the notice that tells them when it does not. The
// platform reports why its writes fail; this adds the game's own failure to write the state.
class SaveStatus {
public:
    enum class Cause {
        None,
        ReadOnly,
        Full,
        Failed,
        // Another running copy of the game holds the saved progress; this one saves nothing.
        OtherCopy,
        // The saved progress could not be opened at all; this run saves nothing over it.
        NotLoaded,
    };

    // Why progress is not being saved right now; None while it is.
    static Cause Current();
    // The localisation key of what the notice says for a cause (empty for None).
    static const char16_t* MessageKey(Cause cause);

    // Called by every save of the state: false when the state could not even be written as text.
    static void NoteStateWritten(bool written);

    // The player closed the notice for this cause; it stays closed until the cause changes or a save
    // succeeds again.
    static void Dismiss(Cause cause);
    static bool IsDismissed(Cause cause);
    // A save went through: a later failure is news again.
    static void Recovered();

private:
    static void ResetClassState();

    inline static bool _stateUnwritable = false;
    inline static Cause _dismissed = Cause::None;
};
