#pragma once
#include "engine/platform/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resources by path without extension ("Localization/English", "Images/Categories/Sport"), looked up in a
// list of resource folders in order: by default the source tree's folder, then the generated one, or for an
// installed game <prefix>/share/lumivex.
// A missing resource reads as null/nullopt. A path that is absolute or climbs out with ".." is refused
// (null, one error line).
class Resources {
public:
    static std::vector<std::filesystem::path> DefaultFolders();
    static std::vector<std::filesystem::path> Folders();
    static void SetFolders(std::vector<std::filesystem::path> folders);
    static void ResetFolders();

    // Text resources: .csv, .txt, .json or .bytes, else any file whose name without extension matches.
    // A leading UTF-8 byte order mark is dropped from texts.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    // Whether any file with that name (any extension) exists.
    static bool Exists(std::string_view path);

    // The first file path + extension found, trying each folder with each extension in order; with no
    // extensions, any file whose name without extension matches. Empty when there is none.
    static std::filesystem::path FindFile(std::string_view path, std::initializer_list<std::string_view> extensions);
    static std::filesystem::path FindFile(std::string_view path, const std::vector<std::string>& extensions);

    // A picture resource (.png, .jpg, .jpeg, .webp, .bmp, .gif, .tga, else any matching name), decoded.
    // Null when missing; null and one error line when it cannot be decoded.
    static std::shared_ptr<Bitmap> LoadImage(std::string_view path);
};

} // namespace engine
