/*
 * Builds the pack catalog in one pass and answers lookups from it. Load checks both folders, reads
 * the content tables, then walks the pack-number table, collecting each pack's words and pictures;
 * the first problem abandons the whole catalog, so a caller gets a complete one or none.
 */
#include "server/PackCatalog.h"

#include <algorithm>

#include "engine/core/Utf.h"
#include "game/data/PackNumbers.h"
#include "tools/content/ContentReader.h"

namespace {

// Folder names go into addresses and paths unescaped, so only these letters are allowed.
bool IsSimpleName(std::string_view name) {
    // With no dot or slash allowed, a name such as ".." cannot lead out of the pack folder.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Returns nullopt so that Load can report and leave in one statement; a null error just drops the
// reason.
std::optional<PackCatalog> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

} // namespace

std::optional<PackCatalog> PackCatalog::Load(const std::filesystem::path& content, const std::filesystem::path& packs,
                                             std::string* error) {
    // With an error code passed in, the filesystem checks return false on an error instead of
    // throwing, so a path that cannot be examined is reported like a missing one.
    std::error_code ec;
    if (!std::filesystem::is_directory(packs, ec)) return Fail(error, "the pack folder " + packs.string() + " does not exist");
    if (!std::filesystem::is_directory(content, ec))
        return Fail(error, "the content folder " + content.string() + " does not exist");
    ContentProblems problems;
    const content::Model model = ContentReader::Read(content, problems);
    if (!problems.empty())
        return Fail(error, "the content tables in " + content.string() + " have " + std::to_string(problems.size()) +
                               " problem(s), the first: " + problems.front().ToString());

    PackCatalog catalog;
    catalog._languages = model.levelLanguages;
    for (const PackNumbers::Entry& entry : PackNumbers::kEntries) {
        const std::string folder(entry.folder);
        const content::Category* category = model.CategoryOfFolder(engine::Utf8To16(folder));
        if (!category) return Fail(error, "the content has no category with the pack folder " + folder);
        if (!IsSimpleName(folder)) return Fail(error, "the pack folder name " + folder + " is not a simple name");
        Pack pack;
        pack.id = entry.id;
        pack.folder = folder;
        for (std::size_t i = 0; i < category->levels.size(); ++i) {
            const content::Level& level = model.levels[category->levels[i]];
            // Words and pictures are added in the same pass over the levels, so index i means the
            // same level in pictures and in every language's word list.
            for (const LanguageId language : catalog._languages) {
                const auto word = std::find_if(level.words.begin(), level.words.end(),
                                               [&](const content::Word& w) { return w.language == language; });
                if (word == level.words.end() || word->text.empty())
                    return Fail(error, folder + " level " + std::to_string(i) + " has no word in " +
                                           std::string(LanguageIdName(language)));
                pack.words[language].push_back(word->text);
            }
            // The number is the level's position within its category, not its index in
            // model.levels: the third level of "Nature" is "Nature/Nature_2.jpg".
            const std::string relative = folder + "/" + folder + "_" + std::to_string(i) + ".jpg";
            const std::filesystem::path file = packs / relative;
            if (!std::filesystem::is_regular_file(file, ec))
                return Fail(error, "the picture " + file.string() + " is missing (the content build writes the packs)");
            pack.pictures.push_back(relative);
            // FindPicture matches this exact string, so a requested name only selects a stored
            // path and is never joined to one.
            catalog._files.emplace(relative, file);
        }
        if (pack.pictures.empty()) return Fail(error, "the pack " + folder + " has no levels");
        catalog._packs.push_back(std::move(pack));
    }
    return catalog;
}

const PackCatalog::Pack* PackCatalog::FindPack(int id) const {
    // The pointer returned refers into _packs, so it must not outlive the catalog.
    for (const Pack& pack : _packs)
        if (pack.id == id) return &pack;
    return nullptr;
}

bool PackCatalog::HasLanguage(LanguageId language) const {
    return std::find(_languages.begin(), _languages.end(), language) != _languages.end();
}

const std::filesystem::path* PackCatalog::FindPicture(std::string_view relative) const {
    const auto it = _files.find(std::string(relative));
    return it == _files.end() ? nullptr : &it->second;
}
