// The dialog's side of the picture-pack download.
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/categories/DialogWindow.h"

// There is no pack client in this build: the category stays paid and locked, and the next
// confirmation starts its download again without a second payment once there is one.
void DialogWindow::GetImageList(const std::u16string& namePictureForLevels, const std::u16string& language,
                                const std::shared_ptr<Category>& category) {
    (void)category;
    engine::Log::Info("The picture pack \"" + engine::Utf16To8(namePictureForLevels) + "\" (" +
                      engine::Utf16To8(language) + ") cannot be downloaded in this build; the category stays locked");
}
