#pragma once
#include <string>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace ui {

// The settings card's version line, at its foot: the release and where the log file is, so that a
// player can attach it to a bug report ("version_line": "{0}" the release, "{1}" the log file).
engine::Text* AddVersionLine(engine::Transform* card);
// The log file as a player finds it, the home folder shown as "~"; "-" when there is none.
std::u16string LogFileForPlayers();

} // namespace ui
