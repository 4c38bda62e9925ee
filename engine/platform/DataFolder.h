#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The persistent data folder: $XDG_DATA_HOME/lumivex, else ~/.local/share/lumivex, unless overridden
// (--data-dir, tests). Created on demand, not at start.
class DataFolder {
public:
    // The folder in use (the override when one is set); it may not exist yet.
    static std::filesystem::path Path();
    // The folder the environment gives, ignoring any override.
    static std::filesystem::path DefaultPath();
    // Use folder from now on; an empty path goes back to the default.
    static void SetOverride(const std::filesystem::path& folder);

    // A path as a player would type it: the home folder shown as "~" ("~/.local/share/lumivex/lumivex.log").
    static std::string ForDisplay(const std::filesystem::path& path);

    // Create the folder if needed. False when it cannot be made (*error says why).
    static bool Ensure(std::string* error = nullptr);

    // The data folder joined with a relative name such as "pictures/3.jpg"; nullopt for a name that is
    // absolute, empty or climbs out with "..".
    static std::optional<std::filesystem::path> Join(std::string_view relative);

    // A relative path that stays inside whatever folder it is joined to: not empty, not absolute, no ".."
    // component, no backslash and no NUL.
    static bool IsSafeRelativePath(std::string_view relative);

    // A name that stays one folder or file directly inside another: not empty, not "." or "..", and no
    // '/', backslash or NUL.
    static bool IsPlainName(std::string_view name);
    // The folder `name` directly below the data folder, made (with the data folder) when missing. Nullopt,
    // with the reason in *error, for a name that is not plain, a link in its place, or a folder that cannot
    // be made.
    static std::optional<std::filesystem::path> CreateFolder(std::string_view name, std::string* error = nullptr);
};

} // namespace engine
