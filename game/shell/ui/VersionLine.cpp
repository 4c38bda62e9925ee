/*
 * Adds a localised caption to the card and fills its placeholders with the release and the log
 * file's path, both read once when the line is built.
 */
#include "game/shell/ui/VersionLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Text.h"
#include "game/data/BuildSettings.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/ui/Theme.h"
#include "game/shell/ui/Widgets.h"

namespace ui {
namespace {

// Under the card's close button, two lines at the smallest body size.
constexpr engine::Vec2 kSize{840.f, 72.f};
constexpr engine::Vec2 kAt{0.f, -500.f};
// Equal to theme::kMinFont, so best fit cannot shrink this line any further.
constexpr float kFont = 32.f;

} // namespace

std::u16string LogFileForPlayers() {
    const std::filesystem::path file = engine::Log::FilePath();
    return file.empty() ? u"-" : engine::Utf8To16(engine::DataFolder::ForDisplay(file));
}

engine::Text* AddVersionLine(engine::Transform* card) {
    engine::Text* line = AddCaption(card, "VersionLine", u"version_line", kFont, theme::kSoftInk, kSize, kAt);
    // AddCaption adds the TextLocalization only for a key that is not empty, so this lookup relies
    // on the key above. The order of the values is that of the placeholders: release, then log
    // file.
    line->gameObject()->GetComponent<TextLocalization>()->ParamsForReplace = {
        engine::Utf8To16(BuildSettings::Version()), LogFileForPlayers()};
    return line;
}

} // namespace ui
