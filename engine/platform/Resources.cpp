/*
 * Turns a resource path without extension into a file on disk and loads it as text, bytes or a
 * bitmap. The loaders and lookups all go through Find, which checks the path, then walks a copy of
 * the folder list taken under the mutex. They differ only in the extensions they try first and in
 * what they do with the file found.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/InstallLayout.h"

#include <algorithm>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

const std::vector<std::string> kTextExtensions{".csv", ".txt", ".json", ".bytes"};
const std::vector<std::string> kImageExtensions{".png", ".jpg", ".jpeg", ".webp", ".bmp", ".gif", ".tga"};

struct ResourceState {
    std::mutex mutex;
    // Filled on the first call of State(), so DefaultFolders must not use State() itself.
    std::vector<std::filesystem::path> folders = Resources::DefaultFolders();
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The alphabetically first file in candidate's folder whose name without extension is candidate's name.
std::filesystem::path AnyWithStem(const std::filesystem::path& candidate) {
    std::error_code ec;
    const std::filesystem::path folder = candidate.parent_path();
    const std::filesystem::path stem = candidate.filename();
    std::filesystem::path best;
    // A folder that is missing or cannot be listed ends the loop through ec instead of throwing,
    // and the result is then whatever was found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        // Directory order is unspecified, so the smallest path is kept to make the choice
        // repeatable. For "English", "English.xml" matches, but "English.txt.bak" does not,
        // because its stem is "English.txt".
        if (file.stem() == stem && file.has_extension() && IsFile(file) && (best.empty() || file < best)) best = file;
    }
    return best;
}

// For log lines: a refused path may hold anything.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Folders take priority over extensions: with anyStem, "English.xml" in the first folder wins over
// "English.csv" in the second, although .csv is a listed extension. Returns an empty path when
// nothing matches or the path is refused.
std::filesystem::path Find(std::string_view path, const std::vector<std::string>& extensions, bool anyStem) {
    if (!DataFolder::IsSafeRelativePath(path)) {
        Log::Error("Resources: refused the path \"" + Printable(path) + "\" (it leaves the resource folders)");
        return {};
    }
    for (const std::filesystem::path& folder : Resources::Folders()) {
        const std::filesystem::path base = folder / std::filesystem::path(path);
        for (const std::string& extension : extensions) {
            std::filesystem::path file = base;
            // Appended rather than replaced, so a dot in the name survives: "v1.2" becomes
            // "v1.2.png", not "v1.png".
            file += extension;
            if (IsFile(file)) return file;
        }
        if (anyStem) {
            if (std::filesystem::path file = AnyWithStem(base); !file.empty()) return file;
        }
    }
    return {};
}

} // namespace

std::vector<std::filesystem::path> Resources::DefaultFolders() {
    // An installed game holds both sets of resources in one folder.
    if (std::filesystem::path installed = InstallLayout::SharedFolder("lumivex"); !installed.empty()) return {installed};
    return {LUMIVEX_RESOURCE_DIR, LUMIVEX_GENERATED_RESOURCE_DIR};
}

std::vector<std::filesystem::path> Resources::Folders() {
    std::lock_guard lock(State().mutex);
    return State().folders;
}

void Resources::SetFolders(std::vector<std::filesystem::path> folders) {
    std::lock_guard lock(State().mutex);
    State().folders = std::move(folders);
}

// The defaults are worked out before SetFolders takes the mutex, so the lock covers only the
// assignment.
void Resources::ResetFolders() { SetFolders(DefaultFolders()); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::filesystem::path file = Find(path, kTextExtensions, true);
    if (file.empty()) return std::nullopt;
    std::optional<std::string> text = FileIo::ReadText(file);
    // The mark is three bytes long and would otherwise become part of the first field or token.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

// Searches as LoadText does, so both pick the same file for a path, but here a byte order mark
// stays in the data.
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    const std::filesystem::path file = Find(path, kTextExtensions, true);
    if (file.empty()) return std::nullopt;
    return FileIo::ReadBytes(file);
}

// With no extensions to try, only the match by stem is left.
bool Resources::Exists(std::string_view path) { return !Find(path, {}, true).empty(); }

std::filesystem::path Resources::FindFile(std::string_view path, std::initializer_list<std::string_view> extensions) {
    return FindFile(path, std::vector<std::string>(extensions.begin(), extensions.end()));
}

std::filesystem::path Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    // An explicit extension list is strict: the match by stem is used only when the list is empty.
    return Find(path, extensions, extensions.empty());
}

std::shared_ptr<Bitmap> Resources::LoadImage(std::string_view path) {
    const std::filesystem::path file = Find(path, kImageExtensions, true);
    if (file.empty()) return nullptr;
    const std::optional<std::vector<uint8_t>> bytes = FileIo::ReadBytes(file);
    // A missing picture returns null silently above; one that was found but cannot be read is
    // worth an error line.
    if (!bytes) {
        Log::Error("Resources: cannot read " + file.string());
        return nullptr;
    }
    return ImageCodec::Decode(*bytes, file.string());
}

} // namespace engine
