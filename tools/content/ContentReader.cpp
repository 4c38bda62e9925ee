/*
 * Fills one content::Model from four tables, collecting problems instead of stopping. Data builds
 * up in order: the categories table creates the categories, the settings table finds them by Id
 * and gives them their picture folder, and the pictures and levels tables then find them by that
 * folder. settingsRow marks a category whose folder has been read, and every folder lookup tests
 * it first. A faulty cell usually leaves its field at the default and keeps the row, while a row
 * that cannot be tied to its category or language is dropped. Tables with sections look up their
 * columns by header name.
 */
#include "tools/content/ContentReader.h"

#include <array>
#include <set>

#include "engine/core/Utf.h"

namespace {

using State = ConstantsManager::StateOfCategories;
using PriceType = ConstantsManager::TypeOfPrice;

// Names match exactly, including case. The message in ReadCategories spells out the same names, so
// the two must change together.
constexpr std::array<std::pair<std::u16string_view, State>, 5> kStates{{
    {u"DEFAULT", State::DEFAULT},
    {u"FREE", State::FREE},
    {u"OPENED", State::OPENED},
    {u"HIT_OFFER", State::HIT_OFFER},
    {u"WITH_DISCOUNT", State::WITH_DISCOUNT},
}};

// The price type message in ReadSettings repeats these names and must be kept in step.
constexpr std::array<std::pair<std::u16string_view, PriceType>, 2> kPriceTypes{{
    {u"VIRTUAL_CURRENCY", PriceType::VIRTUAL_CURRENCY},
    {u"WATCH_AD", PriceType::WATCH_AD},
}};

std::string Quoted(std::u16string_view text) { return "\"" + engine::Utf16To8(text) + "\""; }

// The header's fixed first columns, then one language per column; problems for anything else.
std::vector<LanguageId> ReadLanguageHeader(const ContentTable& table, std::initializer_list<std::u16string_view> fixed,
                                           ContentProblems& problems) {
    size_t column = 0;
    for (const std::u16string_view name : fixed) {
        if (table.At(column, 0) != name)
            table.Report(problems, 0, column, "the header must be " + Quoted(name) + " here");
        ++column;
    }
    std::vector<LanguageId> languages;
    std::set<LanguageId> seen;
    for (; column < table.Columns(); ++column) {
        const std::string header = table.Utf8(column, 0);
        const std::optional<LanguageId> language = LanguageIdFromName(header, true);
        if (!language) {
            table.Report(problems, 0, column, "\"" + header + "\" names no language");
            languages.push_back(LanguageId::Afrikaans);
            continue;
        }
        if (!seen.insert(*language).second)
            table.Report(problems, 0, column, "a second column for " + std::string(LanguageIdName(*language)));
        // A repeated language is reported but still added, for the same alignment.
        languages.push_back(*language);
    }
    return languages;
}

// Pairs languages[i] with column first + i, so the list must have one entry per column from first
// on. With first = 2, the language at index 3 is read from column 5. Each word also keeps its
// column number, and an empty cell still gives a word.
std::vector<content::Word> ReadWords(const ContentTable& table, size_t row, size_t first,
                                     const std::vector<LanguageId>& languages) {
    std::vector<content::Word> words;
    for (size_t i = 0; i < languages.size(); ++i)
        words.push_back({languages[i], table.At(first + i, row), first + i});
    return words;
}

// The columns a section must have, by name; a missing one is a problem at the section's header row.
struct SectionColumns {
    std::vector<std::optional<size_t>> columns;
    bool complete = true;
};

// Returns the column numbers in the order of names, so callers pick them by position: columns[1]
// belongs to the second name asked for. Callers must test complete before using them, because a
// missing column leaves an empty optional that they would otherwise dereference.
SectionColumns Require(const ContentTable& table, const ContentTable::Section& section,
                       std::initializer_list<std::u16string_view> names, ContentProblems& problems) {
    SectionColumns out;
    for (const std::u16string_view name : names) {
        out.columns.push_back(section.ColumnOf(table, name));
        if (!out.columns.back()) {
            table.Report(problems, section.headerRow, std::nullopt,
                         "the " + Quoted(section.kind) + " rows need a column " + Quoted(name));
            out.complete = false;
        }
    }
    // Column 0 is left out because it holds the kind of the row. An unexpected header is reported
    // but does not clear complete, so the section is still read.
    for (size_t column = 1; column < table.Columns(); ++column) {
        const std::u16string& header = table.At(column, section.headerRow);
        if (header.empty()) continue;
        bool known = false;
        for (const std::u16string_view name : names) known = known || header == name;
        if (!known)
            table.Report(problems, section.headerRow, column,
                         "the " + Quoted(section.kind) + " rows have no column " + Quoted(header));
    }
    return out;
}

// Takes the section's headerRow so that the problem names the column by that section's header.
// Nullopt means the problem has already been reported; callers then leave the whole background
// unchanged, even if the other colour was good.
std::optional<Rgb> ReadColour(const ContentTable& table, size_t column, size_t row, size_t headerRow,
                              ContentProblems& problems) {
    const std::optional<Rgb> colour = Rgb::Parse(table.Utf8(column, row));
    if (!colour)
        table.Report(problems, row, column, Quoted(table.At(column, row)) + " is not a colour of the form #rrggbb",
                     headerRow);
    return colour;
}

// Accepts ASCII letters and digits only, so Cyrillic letters that look Latin are refused, as are
// dots, slashes and spaces.
bool IsResourceName(std::u16string_view name) {
    if (name.empty()) return false;
    for (const char16_t c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
              c == u'-'))
            return false;
    return true;
}

} // namespace

const content::Category* content::Model::CategoryOfFolder(std::u16string_view name) const {
    // The folder comes from the settings row, so a category without one is passed over instead of
    // matching on a folder that was never read.
    for (const Category& category : categories)
        if (category.settingsRow && category.folder == name) return &category;
    return nullptr;
}

std::optional<int> ContentReader::ParseCount(std::u16string_view cell) {
    // Nine digits at most keep the result within 999999999, which fits a 32-bit int, so the sum
    // below cannot overflow. The limit counts leading zeros too: "007" gives 7, but ten zeros are
    // refused.
    if (cell.empty() || cell.size() > 9) return std::nullopt;
    int value = 0;
    for (const char16_t c : cell) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // For "120" the value goes 1, 12, 120.
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The files are loaded first, so one run reports the faults of all four even if one is missing.
// The order of the calls after that matters: settings attach to existing categories, and pictures
// look for the folders that settings filled in. A table that did not load is skipped, its problem
// already reported by Load.
content::Model ContentReader::Read(const std::filesystem::path& folder, ContentProblems& problems) {
    content::Model model;
    const std::optional<ContentTable> categories = ContentTable::Load(folder / content::kCategoriesFile, problems);
    const std::optional<ContentTable> levels = ContentTable::Load(folder / content::kLevelsFile, problems);
    const std::optional<ContentTable> settings = ContentTable::Load(folder / content::kSettingsFile, problems);
    const std::optional<ContentTable> pictures = ContentTable::Load(folder / content::kPicturesFile, problems);
    if (categories) ReadCategories(*categories, model, problems);
    if (settings) ReadSettings(*settings, model, problems);
    if (pictures) ReadPictures(*pictures, model, problems);
    if (levels) {
        ReadLevels(*levels, model, problems);
        // Without both tables no category has a folder, and every level would be reported as
        // belonging nowhere, hiding the real cause.
        if (categories && settings) AssignLevels(levels->File(), model, problems);
    }
    return model;
}

void ContentReader::ReadCategories(const ContentTable& table, content::Model& model, ContentProblems& problems) {
    model.categoryLanguages = ReadLanguageHeader(table, {u"Id", u"State"}, problems);
    std::set<int> ids;
    for (size_t row = 1; row < table.End(); ++row) {
        // Empty rows were already reported when the table was built.
        if (table.IsEmptyRow(row)) continue;
        content::Category category;
        category.row = row;
        const std::optional<int> id = ParseCount(table.At(0, row));
        // Without a number nothing could refer to the category, so the row is dropped and its
        // other cells are not checked.
        if (!id) {
            table.Report(problems, row, 0, Quoted(table.At(0, row)) + " is not a category number");
            continue;
        }
        // A repeated Id is reported, but the category is still added, so its remaining cells are
        // checked as well.
        if (!ids.insert(*id).second) table.Report(problems, row, 0, "a second category with Id " + std::to_string(*id));
        category.id = *id;

        bool known = false;
        for (const auto& [name, state] : kStates) {
            if (table.At(1, row) != name) continue;
            category.state = state;
            // stateRead tells a state that was read from the default that stays in place when the
            // name is unknown.
            category.stateRead = known = true;
        }
        if (!known)
            table.Report(problems, row, 1,
                         Quoted(table.At(1, row)) +
                             " is not a state (DEFAULT, FREE, OPENED, HIT_OFFER or WITH_DISCOUNT, by name)");
        // The words start at column 2, after Id and State.
        category.names = ReadWords(table, row, 2, model.categoryLanguages);
        model.categories.push_back(std::move(category));
    }
}

// Keeps the category cell as plain text and does not check it here. AssignLevels matches it
// against the picture folders later, so this table can be read without the others.
void ContentReader::ReadLevels(const ContentTable& table, content::Model& model, ContentProblems& problems) {
    model.levelLanguages = ReadLanguageHeader(table, {u"Category", u"Picture"}, problems);
    for (size_t row = 1; row < table.End(); ++row) {
        if (table.IsEmptyRow(row)) continue;
        content::Level level;
        level.row = row;
        level.category = table.At(0, row);
        level.picture = table.Utf8(1, row);
        level.words = ReadWords(table, row, 2, model.levelLanguages);
        model.levels.push_back(std::move(level));
    }
}

// Needs the categories in the model already, since a Category row only completes an existing one.
// Each section has its own header row, h, which goes along with the problems so that they name the
// right column.
void ContentReader::ReadSettings(const ContentTable& table, content::Model& model, ContentProblems& problems) {
    std::set<int> seenCategories;
    for (const ContentTable::Section& section : table.Sections(problems)) {
        const size_t h = section.headerRow;
        if (section.kind == u"Category") {
            const SectionColumns c =
                Require(table, section, {u"Id", u"Price", u"TypeOfPrice", u"NamePictureForLevels"}, problems);
            // An incomplete section is skipped whole; Require has reported the missing columns.
            if (!c.complete) continue;
            for (const size_t row : section.rows) {
                const std::optional<int> id = ParseCount(table.At(*c.columns[0], row));
                content::Category* category = nullptr;
                // An Id that is no number matches nothing here, so it gets the same report as an
                // unknown one.
                for (content::Category& candidate : model.categories)
                    if (id && candidate.id == *id) category = &candidate;
                if (!category) {
                    table.Report(problems, row, *c.columns[0],
                                 Quoted(table.At(*c.columns[0], row)) + " is no category of " + content::kCategoriesFile,
                                 h);
                    continue;
                }
                // A category was found, so id holds a value. The first row for a category counts,
                // and later ones change nothing.
                if (!seenCategories.insert(*id).second) {
                    table.Report(problems, row, *c.columns[0], "a second row for category " + std::to_string(*id), h);
                    continue;
                }
                // Set before the other cells are checked, so a bad price or folder name does not
                // also bring up the report of a missing Category row at the end.
                category->settingsRow = row;
                if (const std::optional<int> price = ParseCount(table.At(*c.columns[1], row))) {
                    category->price = *price;
                    // Tells a price that was read, which may be 0, from a default left by an
                    // unreadable cell.
                    category->priceRead = true;
                } else
                    table.Report(problems, row, *c.columns[1],
                                 Quoted(table.At(*c.columns[1], row)) + " is not a whole number of coins", h);
                bool known = false;
                for (const auto& [name, type] : kPriceTypes) {
                    if (table.At(*c.columns[2], row) != name) continue;
                    category->priceType = type;
                    known = true;
                }
                if (!known)
                    table.Report(problems, row, *c.columns[2],
                                 Quoted(table.At(*c.columns[2], row)) + " is not a price type (VIRTUAL_CURRENCY or WATCH_AD)",
                                 h);
                // The name is stored even if it is refused below, so that levels and pictures
                // naming the same folder still find the category and one bad cell does not cause a
                // problem per level.
                category->folder = table.At(*c.columns[3], row);
                if (!IsResourceName(category->folder))
                    table.Report(problems, row, *c.columns[3],
                                 Quoted(category->folder) + " is not a folder name (letters, digits, \"_\" and \"-\")", h);
            }
        } else if (section.kind == u"Player") {
            const SectionColumns c = Require(table, section, {u"Coins"}, problems);
            if (!c.complete) continue;
            for (const size_t row : section.rows) {
                if (model.playerRow) {
                    table.Report(problems, row, 0, "a second Player row; the first one, row " +
                                                       std::to_string(*model.playerRow) + ", counts");
                    continue;
                }
                // Set even if the coins turn out unreadable: the row exists, so only its cell is
                // reported and not a missing Player row as well.
                model.playerRow = row;
                if (const std::optional<int> coins = ParseCount(table.At(*c.columns[0], row))) model.coins = *coins;
                else
                    table.Report(problems, row, *c.columns[0],
                                 Quoted(table.At(*c.columns[0], row)) + " is not a whole number of coins", h);
            }
        } else if (section.kind == u"Language") {
            const SectionColumns c =
                Require(table, section, {u"FullIconName", u"EnglishFullName", u"SystemAnalog", u"Picture"}, problems);
            if (!c.complete) continue;
            for (const size_t row : section.rows) {
                content::Language language;
                language.row = row;
                language.fullIconName = table.At(*c.columns[0], row);
                language.englishFullName = table.At(*c.columns[1], row);
                language.picture = table.Utf8(*c.columns[3], row);
                language.pictureColumn = *c.columns[3];
                const std::string name = table.Utf8(*c.columns[2], row);
                // A row without a known language is dropped, since the duplicate check and the
                // entry itself need the id.
                if (const std::optional<LanguageId> id = LanguageIdFromName(name)) language.id = *id;
                else {
                    table.Report(problems, row, *c.columns[2],
                                 "\"" + name + "\" is no language name (spelled as in the LanguageId table)", h);
                    continue;
                }
                if (!IsResourceName(language.fullIconName))
                    table.Report(problems, row, *c.columns[0],
                                 Quoted(language.fullIconName) +
                                     " is not a picture name (letters, digits, \"_\" and \"-\")",
                                 h);
                if (language.englishFullName.empty()) table.Report(problems, row, *c.columns[1], "the name is empty", h);
                // Runs before the push_back, so a language is not compared with itself. A
                // duplicate is reported and still added.
                for (const content::Language& other : model.languages)
                    if (other.id == language.id)
                        table.Report(problems, row, *c.columns[2], "the language is offered twice", h);
                model.languages.push_back(std::move(language));
            }
        } else {
            // Sections creates a section only together with its first row, so rows.front() exists.
            // One problem stands for the whole section.
            table.Report(problems, section.rows.front(), 0,
                         Quoted(section.kind) + " is not a kind of setting (Category, Player or Language)");
        }
    }
    // Nothing exists to point at, so these problems carry the file name alone.
    if (!model.playerRow) table.Report(problems, std::nullopt, std::nullopt, "there is no Player row (the starting coins)");
    for (const content::Category& category : model.categories)
        if (!category.settingsRow)
            table.Report(problems, std::nullopt, std::nullopt,
                         "there is no Category row for category " + std::to_string(category.id) +
                             " (its price, price type and picture folder)");
}

// Must run after ReadSettings, because Category rows are matched by the folder that it stores.
// Logo and Icon rows need no category and go to their own lists in the model.
void ContentReader::ReadPictures(const ContentTable& table, content::Model& model, ContentProblems& problems) {
    for (const ContentTable::Section& section : table.Sections(problems)) {
        const size_t h = section.headerRow;
        if (section.kind == u"Category") {
            const SectionColumns c = Require(table, section, {u"Folder", u"Picture", u"From", u"To"}, problems);
            if (!c.complete) continue;
            for (const size_t row : section.rows) {
                content::Category* category = nullptr;
                for (content::Category& candidate : model.categories)
                    if (candidate.settingsRow && candidate.folder == table.At(*c.columns[0], row)) category = &candidate;
                if (!category) {
                    table.Report(problems, row, *c.columns[0],
                                 Quoted(table.At(*c.columns[0], row)) + " is the picture folder of no category", h);
                    continue;
                }
                // pictureRow doubles as the mark that a row was seen; the first row for a folder
                // counts.
                if (category->pictureRow) {
                    table.Report(problems, row, *c.columns[0], "a second row for this folder", h);
                    continue;
                }
                category->pictureRow = row;
                category->picture = table.Utf8(*c.columns[1], row);
                category->pictureColumn = *c.columns[1];
                const std::optional<Rgb> from = ReadColour(table, *c.columns[2], row, h, problems);
                const std::optional<Rgb> to = ReadColour(table, *c.columns[3], row, h, problems);
                // Both ends of the background are replaced together or not at all, so a read
                // colour is not mixed with a default one.
                if (from && to) category->background = {*from, *to};
            }
        } else if (section.kind == u"Logo" || section.kind == u"Icon") {
            // Logos and icons share the first two columns. The indices 2 to 4 exist only for
            // logos, so the code that uses them stays behind the logo test.
            const bool logo = section.kind == u"Logo";
            const SectionColumns c =
                logo ? Require(table, section, {u"Resource", u"Picture", u"From", u"To", u"Title"}, problems)
                     : Require(table, section, {u"Resource", u"Picture"}, problems);
            if (!c.complete) continue;
            std::vector<content::Artwork>& list = logo ? model.logos : model.icons;
            for (const size_t row : section.rows) {
                content::Artwork art;
                art.row = row;
                art.resource = table.Utf8(*c.columns[0], row);
                art.picture = table.Utf8(*c.columns[1], row);
                art.pictureColumn = *c.columns[1];
                if (!IsResourceName(table.At(*c.columns[0], row)))
                    table.Report(problems, row, *c.columns[0],
                                 "\"" + art.resource + "\" is not a resource name (letters, digits, \"_\" and \"-\")",
                                 h);
                // The list is chosen by kind, so a logo and an icon may share a resource name,
                // while two logos may not. The check spans all sections of that kind.
                for (const content::Artwork& other : list)
                    if (other.resource == art.resource)
                        table.Report(problems, row, *c.columns[0], "a second row for \"" + art.resource + "\"", h);
                if (logo) {
                    const std::optional<Rgb> from = ReadColour(table, *c.columns[2], row, h, problems);
                    const std::optional<Rgb> to = ReadColour(table, *c.columns[3], row, h, problems);
                    if (from && to) art.background = {*from, *to};
                    art.title = table.At(*c.columns[4], row);
                }
                list.push_back(std::move(art));
            }
        } else {
            table.Report(problems, section.rows.front(), 0,
                         Quoted(section.kind) + " is not a kind of picture (Category, Logo or Icon)");
        }
    }
}

// Needs the levels, the categories and their folders in the model. Calling it twice on one model
// would add each level twice.
void ContentReader::AssignLevels(const std::string& levelsFile, content::Model& model, ContentProblems& problems) {
    for (size_t i = 0; i < model.levels.size(); ++i) {
        const content::Level& level = model.levels[i];
        content::Category* target = nullptr;
        for (content::Category& category : model.categories)
            if (category.settingsRow && category.folder == level.category) target = &category;
        if (!target) {
            // The table is not at hand here, so the problem is built directly, with the column's
            // number and header written out.
            problems.push_back({levelsFile, level.row, 0, "Category",
                                Quoted(level.category) + " is the picture folder of no category (" +
                                    content::kSettingsFile + ", NamePictureForLevels)"});
            continue;
        }
        // Stores the position in model.levels and not a pointer, so it stays right if the vector
        // moves its storage. Sorting or erasing levels afterwards would make it point at the wrong
        // ones. Levels keep the order of the table.
        target->levels.push_back(i);
    }
}
