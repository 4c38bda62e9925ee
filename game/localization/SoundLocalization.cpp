#include "game/localization/SoundLocalization.h"

#include "engine/core/Ref.h"
#include "game/localization/LocalizationManager.h"

void SoundLocalization::Initialize() {
    if (_handler == CallbackList::kNoId)
        // Through a reference that reads null once this component is gone, so a handler left
        // behind (Initialize called on an object that never became active) cannot reach freed memory.
        _handler = LocalizationManager::OnChangeLocalization.Add([self = engine::Ref<SoundLocalization>(this)] {
            if (SoundLocalization* live = self.get()) live->OnChangeLocalization();
        });
}

void SoundLocalization::OnDestroy() {
    // Removed whether or not a manager object is still there: the list is class-wide, and the
    // manager object usually goes first when a scene unloads.
    LocalizationManager::OnChangeLocalization.Remove(_handler);
    _handler = CallbackList::kNoId;
}
