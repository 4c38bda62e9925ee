/*
 * Combines the settings store's write problem with the game's own failure flag into one cause for
 * the notice, and remembers which cause was dismissed. The flag and the dismissed cause are
 * static, and ResetClassState returns both to their defaults.
 */
#include "game/data/SaveStatus.h"

#include "engine/core/ClassState.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"

namespace {

using Problem = engine::SettingsStore::WriteProblem;

SaveStatus::Cause CauseOf(Problem problem) {
    switch (problem) {
    case Problem::None: return SaveStatus::Cause::None;
    case Problem::ReadOnly: return SaveStatus::Cause::ReadOnly;
    case Problem::Full: return SaveStatus::Cause::Full;
    case Problem::InUse: return SaveStatus::Cause::OtherCopy;
    case Problem::NotLoaded: return SaveStatus::Cause::NotLoaded;
    // Shares the return below with any value outside the enumeration.
    case Problem::Failed: break;
    }
    return SaveStatus::Cause::Failed;
}

} // namespace

SaveStatus::Cause SaveStatus::Current() {
    const Cause stored = CauseOf(engine::PlayerPrefs::Store().Problem());
    // A storage problem hides the game's own flag, which is reported only when the store has none.
    if (stored != Cause::None) return stored;
    return _stateUnwritable ? Cause::Failed : Cause::None;
}

const char16_t* SaveStatus::MessageKey(Cause cause) {
    switch (cause) {
    case Cause::None: return u"";
    case Cause::ReadOnly: return u"save_notice_read_only";
    case Cause::Full: return u"save_notice_full";
    case Cause::Failed: return u"save_notice_failed";
    case Cause::OtherCopy: return u"save_notice_other_copy";
    case Cause::NotLoaded: return u"save_notice_not_loaded";
    }
    return u"save_notice_failed";
}

void SaveStatus::NoteStateWritten(bool written) {
    engine::ClassState::Register(&SaveStatus::ResetClassState);
    _stateUnwritable = !written;
}

void SaveStatus::Dismiss(Cause cause) {
    engine::ClassState::Register(&SaveStatus::ResetClassState);
    // Only one cause is remembered: dismissing Full after ReadOnly makes ReadOnly count as not
    // dismissed.
    _dismissed = cause;
}

// None in _dismissed means nothing was dismissed, so it must not match a cause of None.
bool SaveStatus::IsDismissed(Cause cause) { return cause != Cause::None && cause == _dismissed; }

void SaveStatus::Recovered() { _dismissed = Cause::None; }

void SaveStatus::ResetClassState() {
    _stateUnwritable = false;
    _dismissed = Cause::None;
}
