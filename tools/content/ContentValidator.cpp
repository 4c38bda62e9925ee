/*
 * Checks a content model against the game's rules and gathers each finding as a problem with its
 * file, row and column, instead of stopping at the first one. The tables are read into one model,
 * the model's own checks run on it, then the drawings are checked if an icon library is given, and
 * last the localisation folder and the sound recipes. The checks only read the model and append to
 * one shared problem list, so the order of the calls sets the order of the findings. Several
 * checks stay silent about something an earlier one has reported, so a check that is moved or
 * dropped can leave a gap elsewhere.
 */
#include "tools/content/ContentValidator.h"

#include <algorithm>
#include <map>
#include <set>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "engine/core/Utf.h"
#include "tools/content/ContentReader.h"
#include "tools/content/ContentRules.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/LocalizationValidator.h"
#include "tools/content/PictureSource.h"
#include "tools/content/ReviewedLists.h"
#include "tools/content/SoundRecipe.h"
#include "tools/content/WordStems.h"

namespace {

using State = ConstantsManager::StateOfCategories;

std::string U8(std::u16string_view text) { return engine::Utf16To8(text); }
std::string Quoted(std::u16string_view text) { return "\"" + U8(text) + "\""; }
std::string LanguageName(LanguageId id) { return std::string(LanguageIdName(id)); }

// The switch has no default branch; a value that matches none of the named states falls out of it
// and is given as its number.
std::string StateName(State state) {
    switch (state) {
    case State::DEFAULT: return "DEFAULT";
    case State::FREE: return "FREE";
    case State::OPENED: return "OPENED";
    case State::HIT_OFFER: return "HIT_OFFER";
    case State::WITH_DISCOUNT: return "WITH_DISCOUNT";
    }
    return std::to_string(static_cast<int>(state));
}

// Row and column are zero-based table positions, with row 0 as the header row. Nullopt means that
// the problem has no such place, for instance when a whole row is absent.
void Add(ContentProblems& problems, const std::string& file, std::optional<size_t> row, std::optional<size_t> column,
         std::string columnName, std::string message) {
    problems.push_back({file, row, column, std::move(columnName), std::move(message)});
}

bool Offered(const content::Model& model, LanguageId id) {
    for (const content::Language& language : model.languages)
        if (language.id == id) return true;
    return false;
}

// Every offered language has a column, and every column's language is offered.
void CheckColumns(const content::Model& model, const std::vector<LanguageId>& columns, size_t firstColumn,
                  const std::string& file, const char* what, ContentProblems& problems) {
    // This direction has no exception: any offered language without a column is reported at the
    // header row, with no column because there is none to point at.
    for (const content::Language& language : model.languages) {
        bool found = false;
        for (const LanguageId id : columns) found = found || id == language.id;
        if (!found)
            Add(problems, file, 0, std::nullopt, {},
                "there is no " + std::string(what) + " column for " + LanguageName(language.id) +
                    ", which the settings offer");
    }
    // Afrikaans may have a column without being offered; CheckLevels skips its words as well. The
    // index in `columns` plus `firstColumn` gives the table column, which relies on the language
    // columns standing side by side: with firstColumn 2, the third language (i = 2) is reported at
    // column 4.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] != LanguageId::Afrikaans && !Offered(model, columns[i]))
            Add(problems, file, 0, firstColumn + i, LanguageName(columns[i]),
                LanguageName(columns[i]) + " is not offered in " + content::kSettingsFile);
}

// One pass over the categories checks each by itself and also collects what can only be judged at
// the end: whether the tutorial category exists and how many categories start locked. A category
// can get several problems, since most checks go on after a finding.
void CheckCategories(const content::Model& model, ContentProblems& problems) {
    const std::string file = content::kCategoriesFile;
    const std::string settings = content::kSettingsFile;
    bool tutorial = false;
    size_t locked = 0;
    // The first category to use each picture folder, so that a later one with the same folder can
    // name it.
    std::map<std::u16string, int> folders;
    for (const content::Category& category : model.categories) {
        tutorial = tutorial || category.id == content::kTutorialCategoryId;
        // Null when the folder is not one the game knows. The name comparison below is then
        // skipped, and the unknown folder itself is reported further down, at the settings row.
        const content::FolderRule* rule = content::RuleOfFolder(category.folder);

        for (const content::Word& name : category.names) {
            const std::string header = LanguageName(name.language);
            // An empty name gets this one problem only; without the `continue` it would also be
            // reported as differing from the folder's key.
            if (name.text.empty()) {
                Add(problems, file, category.row, name.column, header, "the name is empty");
                continue;
            }
            if (name.text.find(u';') != std::u16string::npos)
                Add(problems, file, category.row, name.column, header,
                    Quoted(name.text) + " holds \";\", where the import cuts the name");
            if (rule && name.text != rule->russianName)
                Add(problems, file, category.row, name.column, header,
                    Quoted(name.text) + " is not the category's key " + Quoted(rule->russianName) +
                        " (every name field holds the Russian name of its folder " + Quoted(rule->folder) + ")");
        }

        // This runs before the skip for a missing settings row, so such a category still counts as
        // locked. A state that could not be read is not counted, and DEFAULT counts like the other
        // states that are not OPENED.
        if (category.stateRead && category.state != State::OPENED) ++locked;
        if (category.stateRead && category.state == State::DEFAULT)
            Add(problems, file, category.row, 1, "State",
                "DEFAULT is no state for a locked category: use FREE, HIT_OFFER or WITH_DISCOUNT");
        // The checks below report at the settings row or rest on the folder and price, so a
        // category without that row leaves here. Its level count and its picture row are then not
        // looked at either.
        if (!category.settingsRow) continue;

        const size_t row = *category.settingsRow;
        // Price and state must agree in both directions: FREE with a price of 50 is reported here,
        // and HIT_OFFER with a price of 0 by the next check. `priceRead` keeps an unread price
        // from being judged as a real 0.
        if (category.priceRead && category.state == State::FREE && category.price != 0)
            Add(problems, settings, row, std::nullopt, {},
                "category " + std::to_string(category.id) + " is FREE and must cost 0 coins, not " +
                    std::to_string(category.price));
        if (category.priceRead && (category.state == State::HIT_OFFER || category.state == State::WITH_DISCOUNT) &&
            category.price == 0)
            Add(problems, settings, row, std::nullopt, {},
                "category " + std::to_string(category.id) + " is " + StateName(category.state) +
                    " and needs a price above 0 (a free offer is FREE)");
        if (category.priceType != ConstantsManager::TypeOfPrice::VIRTUAL_CURRENCY)
            Add(problems, settings, row, std::nullopt, {},
                "category " + std::to_string(category.id) + " is paid for by adverts; every category costs coins");

        // At most one branch of the chain below applies. A known folder must be OPENED if its
        // pictures are built in and must not be OPENED otherwise. DEFAULT on a built-in folder is
        // reported twice, here and by the DEFAULT check above; on a downloaded folder only that
        // earlier check reports it.
        const bool builtIn = content::IsBuiltInFolder(category.folder);
        if (!rule) {
            Add(problems, settings, row, std::nullopt, {},
                "the picture folder " + Quoted(category.folder) +
                    " has no title key, offer slot or pack number in the game (Animals, Sport, Food, Nature, "
                    "Cities, Literature, Personality, Music, Flags, Movies)");
        } else if (category.stateRead && builtIn && category.state != State::OPENED) {
            Add(problems, file, category.row, 1, "State",
                "the pictures of " + U8(category.folder) +
                    " are built into the game, so it is OPENED (there is no pack to download)");
        } else if (category.stateRead && !builtIn && category.state == State::OPENED) {
            Add(problems, file, category.row, 1, "State",
                "the pictures of " + U8(category.folder) +
                    " come from the pack server, so it starts locked (FREE, HIT_OFFER or WITH_DISCOUNT)");
        }
        // `emplace` leaves the first entry in place, so if categories 3, 5 and 8 share a folder,
        // both 5 and 8 are reported against 3.
        if (const auto [it, inserted] = folders.emplace(category.folder, category.id); !inserted)
            Add(problems, settings, row, std::nullopt, {},
                "category " + std::to_string(category.id) + " uses the picture folder " + Quoted(category.folder) +
                    " of category " + std::to_string(it->second));

        const bool isTutorial = category.id == content::kTutorialCategoryId;
        // The tutorial level comes on top of the usual number: where a category has 100 levels,
        // the tutorial category needs 101. The count must match exactly, so too many levels are
        // reported as well as too few.
        const size_t expected = content::kLevelsPerCategory + (isTutorial ? 1 : 0);
        if (category.levels.size() != expected)
            Add(problems, content::kLevelsFile, std::nullopt, std::nullopt, {},
                "category " + std::to_string(category.id) + " (" + U8(category.folder) + ") has " +
                    std::to_string(category.levels.size()) + " levels, not " + std::to_string(expected) +
                    (isTutorial ? " (the tutorial level and 100 more)" : ""));
        if (!category.pictureRow)
            Add(problems, content::kPicturesFile, std::nullopt, std::nullopt, {},
                "there is no Category row for the folder " + Quoted(category.folder) +
                    " (the category's picture and background)");
    }
    // Both checks after the loop concern the table as a whole, so they carry no row.
    if (!tutorial)
        Add(problems, file, std::nullopt, std::nullopt, {},
            "there is no category with Id 0, the tutorial category");
    if (locked > content::kMaxLockedCategories)
        Add(problems, file, std::nullopt, std::nullopt, {},
            std::to_string(locked) + " categories start locked; the offer dialog has room for " +
                std::to_string(content::kMaxLockedCategories));
}

// Checks the chain by which the game finds its tutorial level: the first word column must be
// Russian, the tutorial category must use its own folder, and its first level must begin with the
// tutorial word. That the category exists at all is checked by CheckCategories.
void CheckTutorial(const content::Model& model, ContentProblems& problems) {
    const std::string file = content::kLevelsFile;
    // The test for an empty list comes first because `front()` on an empty vector is undefined;
    // the header name passed to Add is guarded in the same way. Column 2 is the first word column,
    // the same start that CheckSettings gives to CheckColumns.
    if (model.levelLanguages.empty() || model.levelLanguages.front() != LanguageId::Russian)
        Add(problems, file, 0, 2, model.levelLanguages.empty() ? "" : LanguageName(model.levelLanguages.front()),
            "the first word column is Russian: the game finds the tutorial level by its first word " +
                Quoted(content::kTutorialWord));
    for (const content::Category& category : model.categories) {
        if (category.id != content::kTutorialCategoryId) continue;
        if (category.settingsRow && category.folder != content::kTutorialFolder)
            Add(problems, content::kSettingsFile, *category.settingsRow, std::nullopt, {},
                "the tutorial category's pictures are the folder " + Quoted(content::kTutorialFolder));
        // With no levels there is no first level to look at. The entries of `category.levels` are
        // indices into `model.levels`, not levels, and their order decides which one counts as the
        // first.
        if (category.levels.empty()) continue;
        const content::Level& first = model.levels[category.levels.front()];
        if (first.words.empty() || first.words.front().text != content::kTutorialWord)
            Add(problems, file, first.row, 2, "Russian",
                "the tutorial category's first level is the tutorial level, whose first word is " +
                    Quoted(content::kTutorialWord));
    }
}

std::string Rows(size_t row) { return "row " + std::to_string(row); }

// Compares the word exactly, including its capitals. The result points into the table of regional
// forms, so the caller does not own it, and is null when the word is not listed.
const content::RegionalForm* RegionalFormOf(LanguageId language, std::u16string_view word) {
    for (const content::RegionalForm& form : content::kRegionalForms)
        if (form.language == language && form.word == word) return &form;
    return nullptr;
}

// The pair is tried both ways round because which word is met first depends on the order of the
// rows, and the list of exceptions should not have to follow it.
bool StemsMayMeet(LanguageId language, std::u16string_view a, std::u16string_view b) {
    for (const content::StemException& e : content::kStemExceptions)
        if (e.language == language && ((e.first == a && e.second == b) || (e.first == b && e.second == a)))
            return true;
    return false;
}

// What a player sees in one emoji, as a key: variants of one emoji share it.
std::string ThingOf(const std::string& id) {
    // An id that does not split has no name to reduce, so it serves as its own key and matches
    // only itself.
    const auto parts = IconLibrary::SplitId(id);
    if (!parts) return id;
    std::string name = parts->second;
    // The longer endings stand before the shorter ones they contain. If "-light-skin-tone" were
    // removed first, "hand-medium-light-skin-tone" would become "hand-medium" and not meet the
    // plain "hand". The inner loop removes each ending wherever it occurs in the name, not just at
    // its end.
    for (const std::string_view tone : {"-medium-light-skin-tone", "-medium-dark-skin-tone", "-light-skin-tone",
                                        "-medium-skin-tone", "-dark-skin-tone", "-tone1", "-tone2", "-tone3", "-tone4",
                                        "-tone5", "-facing-right"})
        for (size_t at = name.find(tone); at != std::string::npos; at = name.find(tone)) name.erase(at, tone.size());
    // Names in this list keep their "man-", "woman-" or similar start, as there it is part of what
    // the picture shows. The comparison is with the name after the tones are gone, so list entries
    // are written without them.
    bool gendered = false;
    for (const std::string_view own : content::kGenderedThings) gendered = gendered || own == name;
    if (!gendered)
        for (const std::string_view word : {"man-", "woman-", "person-", "men-", "women-", "people-"})
            if (name.starts_with(word) && name.size() > word.size()) {
                // One prefix at most is taken off, so "man-running" and "woman-running" both
                // become "running". The size test above keeps a name that is nothing but the
                // prefix from becoming empty.
                name.erase(0, word.size());
                break;
            }
    auto reviewed = [](std::string_view n) -> std::optional<std::string_view> {
        for (const content::SameThing& same : content::kSameThings)
            if (same.name == n) return same.thing;
        return std::nullopt;
    };
    // The reviewed list is asked before "-face" is dropped and again afterwards, so an entry can
    // be written for the full name or for the shortened one, and the full name wins.
    if (const auto thing = reviewed(name)) return parts->first + ":" + std::string(*thing);
    // "rabbit-face" becomes "rabbit" and so shares a key with the plain emoji. The part before the
    // name stays in each key, so equal names under different prefixes remain different things.
    if (name.ends_with("-face") && name.size() > 5) name.erase(name.size() - 5);
    if (const auto thing = reviewed(name)) return parts->first + ":" + std::string(*thing);
    return parts->first + ":" + name;
}

// Level pictures that show the same thing: two single pictures of one thing, an emoji on a backdrop
// that another level shows by itself, or two scenes of the same things on the same backdrop. A scene of
// several emoji may hold another level's picture: together they mean something else (three sailboats
// are a regatta).
void CheckSameThings(const content::Model& model, const std::vector<std::optional<PictureSource>>& sources,
                     ContentProblems& problems) {
    std::map<std::string, const content::Level*> single;
    std::map<std::string, const content::Level*> scenes;
    auto describe = [](const content::Level& level) {
        return "\"" + level.picture + "\" of " + Rows(level.row);
    };
    // This pass over the single pictures must be finished before the scenes are looked at, because
    // a scene may stand in an earlier row than the single picture it repeats. `sources` runs
    // parallel to `model.levels`; an empty entry is a picture that did not parse, which
    // CheckLevels has reported.
    for (size_t i = 0; i < model.levels.size(); ++i) {
        if (!sources[i] || sources[i]->Composed()) continue;
        const content::Level& level = model.levels[i];
        const auto [it, inserted] = single.emplace(ThingOf(level.picture), &level);
        // Two levels with the very same picture text are left out here, since CheckLevels reports
        // that as a repeated picture. Only different ids that reduce to one thing are of interest.
        if (!inserted && it->second->picture != level.picture)
            Add(problems, content::kLevelsFile, level.row, 1, "Picture",
                "\"" + level.picture + "\" shows the same thing as " + describe(*it->second) +
                    " (a variant of one emoji); no two levels show the same thing");
    }
    for (size_t i = 0; i < model.levels.size(); ++i) {
        if (!sources[i] || !sources[i]->Composed()) continue;
        const content::Level& level = model.levels[i];
        const PictureSource& source = *sources[i];
        const std::string subject = ThingOf(source.parts.front());
        // Only a scene with a single part is compared with the single pictures. When it matches,
        // it is not recorded as a scene; when no level shows its emoji alone, it goes on to be
        // compared with the other scenes.
        if (const auto it = single.find(subject); source.parts.size() == 1 && it != single.end()) {
            Add(problems, content::kLevelsFile, level.row, 1, "Picture",
                "\"" + level.picture + "\" shows the emoji of " + describe(*it->second) +
                    " on a backdrop; a player would give both the same answer");
            continue;
        }
        // The parts after the first are sorted so that their order makes no difference: subject A
        // on backdrop X with C and B gives "A|X|B|C", just as with B and C. The subject keeps its
        // place, so swapping it with another part makes a different scene. Repeated parts stay in
        // the key, so two boats differ from three.
        std::vector<std::string> others;
        for (size_t p = 1; p < source.parts.size(); ++p) others.push_back(ThingOf(source.parts[p]));
        std::sort(others.begin(), others.end());
        std::string key = subject + "|" + source.backdrop;
        for (const std::string& other : others) key += "|" + other;
        const auto [it, inserted] = scenes.emplace(key, &level);
        if (!inserted && it->second->picture != level.picture)
            Add(problems, content::kLevelsFile, level.row, 1, "Picture",
                "\"" + level.picture + "\" is the same scene as " + describe(*it->second));
    }
}

// Goes through the levels once, testing each word by itself and then against the words and stems
// of earlier rows in the same language. The parsed pictures are kept for CheckSameThings, which
// needs them all and so runs after the loop.
void CheckLevels(const content::Model& model, ContentProblems& problems) {
    const std::string file = content::kLevelsFile;
    // Per language, the upper-cased words seen so far and their rows; and the stems with their words.
    std::map<std::pair<LanguageId, std::u16string>, size_t> words;
    // The values point at words inside `model`, which stays unchanged during the check, so the
    // addresses remain valid and can also serve as keys in `rowOf`.
    std::map<std::pair<LanguageId, std::string>, const content::Word*> stems;
    std::map<const content::Word*, size_t> rowOf;
    WordStems stemmer;
    std::map<std::string, size_t> pictures;
    // Sized in advance so that index i is the same level in both vectors, even where a picture
    // fails to parse and its entry stays empty.
    std::vector<std::optional<PictureSource>> sources(model.levels.size());
    for (size_t i = 0; i < model.levels.size(); ++i) {
        const content::Level& level = model.levels[i];
        for (const content::Word& word : level.words) {
            if (word.language == LanguageId::Afrikaans) continue;
            const std::string header = LanguageName(word.language);
            // A malformed word stops here and is not recorded, so a later, well-formed word is
            // never reported as a repeat of it.
            if (std::string why = ContentValidator::WordProblem(word.text); !why.empty()) {
                Add(problems, file, level.row, word.column, header, why);
                continue;
            }
            // A regional form is reported but still goes on to the checks below, because it is a
            // proper word that can clash with others.
            if (const content::RegionalForm* form = RegionalFormOf(word.language, word.text))
                Add(problems, file, level.row, word.column, header,
                    Quoted(word.text) + " is a " + std::string(form->kind) + " form; use the standard " + header +
                        " headword (" + std::string(form->instead) + ")");
            const auto [it, inserted] =
                words.emplace(std::make_pair(word.language, engine::ToUpperSimple(word.text)), level.row);
            // The first row with a word keeps the entry: if rows 4, 9 and 12 share one, rows 9 and
            // 12 are both reported against row 4. The repeat then skips the stem check, where the
            // same word would be reported a second time.
            if (!inserted) {
                Add(problems, file, level.row, word.column, header,
                    Quoted(word.text) + " is already the word of row " + std::to_string(it->second));
                continue;
            }
            const std::string stem = stemmer.Stem(word.language, word.text);
            // An empty stem gives nothing to compare; if it were recorded, all words without a
            // stem in a language would seem to clash.
            if (stem.empty()) continue;
            rowOf[&word] = level.row;
            const auto [at, fresh] = stems.emplace(std::make_pair(word.language, stem), &word);
            // The comparison is with the first word recorded for the stem, and that word stays the
            // holder even when a later one is let through as an exception. `rowOf` is filled
            // before the word can enter `stems`, so the row of the holder is there to be named.
            if (!fresh && !StemsMayMeet(word.language, at->second->text, word.text))
                Add(problems, file, level.row, word.column, header,
                    Quoted(word.text) + " has the stem \"" + stem + "\" of " + Quoted(at->second->text) + " in " +
                        Rows(rowOf[at->second]) + "; no two levels share a stem in any language");
        }
        std::string why;
        sources[i] = PictureSource::Parse(level.picture, &why);
        if (!sources[i]) {
            Add(problems, file, level.row, 1, "Picture", why);
            continue;
        }
        // Catches the same picture text in two rows; different texts for one thing are left to
        // CheckSameThings, and different names for one drawing to CheckPictures.
        if (const auto [it, inserted] = pictures.emplace(level.picture, level.row); !inserted)
            Add(problems, file, level.row, 1, "Picture",
                "\"" + level.picture + "\" is already the picture of row " + std::to_string(it->second));
    }
    CheckSameThings(model, sources, problems);
}

void CheckSettings(const content::Model& model, ContentProblems& problems) {
    const std::string file = content::kSettingsFile;
    // With no language at all, the missing English would follow from that, so only the first
    // problem is given.
    if (model.languages.empty())
        Add(problems, file, std::nullopt, std::nullopt, {}, "no language is offered (Language rows)");
    else if (!Offered(model, LanguageId::English))
        Add(problems, file, std::nullopt, std::nullopt, {},
            "English is not offered; it is the language every lookup falls back to");
    std::set<std::u16string> icons;
    for (const content::Language& language : model.languages)
        if (!icons.insert(language.fullIconName).second)
            Add(problems, file, language.row, std::nullopt, {},
                "the icon name " + Quoted(language.fullIconName) + " is another language's too");
    // In both tables the language columns begin at column 2, after the two columns that are not
    // words or names.
    CheckColumns(model, model.levelLanguages, 2, content::kLevelsFile, "word", problems);
    CheckColumns(model, model.categoryLanguages, 2, content::kCategoriesFile, "name", problems);

    std::set<std::string> logos;
    // Only the presence of each needed logo is checked here; whether its picture can be drawn is
    // for CheckPictures. A Logo row the list does not ask for passes without a problem.
    for (const content::Artwork& logo : model.logos) logos.insert(logo.resource);
    for (const std::string_view needed : content::kLogos)
        if (!logos.contains(std::string(needed)))
            Add(problems, content::kPicturesFile, std::nullopt, std::nullopt, {},
                "there is no Logo row for \"" + std::string(needed) + "\"");
}

// Reports each recipe that cannot be loaded, then looks for needed clips without a recipe, and
// last counts the music tracks. These problems name the sounds folder, not a table.
void CheckSounds(const std::filesystem::path& folder, ContentProblems& problems) {
    std::vector<SoundRecipe::FolderProblem> found;
    const std::vector<SoundRecipe> recipes = SoundRecipe::LoadFolder(folder, found);
    for (const SoundRecipe::FolderProblem& p : found) {
        ContentProblem problem{"sounds/" + p.file.filename().string(), std::nullopt, std::nullopt, {}, p.problem.message};
        // A recipe has lines, not rows: line n is row n - 1 in the numbering of the tables.
        if (p.problem.line > 0) problem.row = static_cast<size_t>(p.problem.line - 1);
        problems.push_back(std::move(problem));
    }
    // A recipe that cannot be read is reported above, not again as missing.
    std::set<std::string> names;
    for (const SoundRecipe::FolderProblem& p : found) names.insert(p.file.stem().string());
    // Counts only recipes that were loaded. A broken music recipe counts as present by name but
    // not as a track, so it can lead to a second problem about too few tracks.
    size_t music = 0;
    for (const SoundRecipe& recipe : recipes) {
        names.insert(recipe.name);
        if (recipe.name.find(content::kMusicMark) != std::string::npos) ++music;
    }
    for (const std::string_view clip : content::kClips)
        if (!names.contains(std::string(clip)))
            Add(problems, "sounds", std::nullopt, std::nullopt, {},
                "there is no recipe for the clip \"" + std::string(clip) + "\" (sounds/" + std::string(clip) + ".sox)");
    if (music < content::kMinMusicTracks)
        Add(problems, "sounds", std::nullopt, std::nullopt, {},
            std::to_string(music) + " music recipes; the game wants at least " +
                std::to_string(content::kMinMusicTracks) + " whose names hold \"" + std::string(content::kMusicMark) +
                "\"");
}

} // namespace

// Returns the first problem found, or an empty string when the word is fit to use; CheckLevels
// relies on the empty result. The empty word is refused before the loop, which would otherwise let
// it through.
std::string ContentValidator::WordProblem(std::u16string_view word) {
    if (word.empty()) return "the word is empty";
    const std::string quoted = Quoted(word);
    // The length is counted in UTF-16 units, so a letter outside the basic plane counts as two.
    if (word.size() > content::kMaxLetters)
        return quoted + " has " + std::to_string(word.size()) + " letters; the board has room for " +
               std::to_string(content::kMaxLetters);
    size_t i = 0;
    bool first = true;
    while (i < word.size()) {
        UChar32 c = 0;
        // U16_NEXT moves `i` past the one or two units of the character it reads, which is why the
        // loop has no step of its own. An unpaired surrogate comes out as itself and is refused
        // below as not a letter.
        U16_NEXT(word.data(), i, word.size(), c);
        // Spaces, hyphens, apostrophes and digits fail here, and so does a separate combining
        // accent, which is a mark and not a letter.
        if (!u_isalpha(c)) return quoted + " holds a character that is not a letter; words are letters only";
        // The first letter must be a capital and also have a small form. "cat" fails the first
        // half, as "c" has the capital "C"; a letter such as "ß", which the simple mapping leaves
        // unchanged both ways, fails only the second.
        if (first && (u_toupper(c) != c || u_tolower(c) == c))
            return quoted + " starts with a small letter; words are written as headwords (\"Cat\")";
        // Later letters need only be unchanged by lower-casing, so "CAT" fails at its "A", while a
        // letter without case is accepted.
        if (!first && u_tolower(c) != c)
            return quoted + " has a capital after its first letter; words are written as headwords (\"Cat\")";
        first = false;
    }
    return {};
}

// Runs the checks that need nothing but the model, so it can be used without an icon library or
// the resource folders. An empty model is accepted and simply yields problems.
void ContentValidator::CheckModel(const content::Model& model, ContentProblems& problems) {
    CheckCategories(model, problems);
    CheckTutorial(model, problems);
    CheckLevels(model, problems);
    CheckSettings(model, problems);
}

namespace {

// Whether the picture shows the emoji `name`: one of its parts is that emoji, a variant of it (its
// name holds the word, as "rabbit-face" holds "rabbit"), or the same drawing.
bool Shows(const PictureSource& source, const std::string& name, const std::string& drawing, IconLibrary& icons) {
    for (const std::string& part : source.parts) {
        const auto split = IconLibrary::SplitId(part);
        if (!split) continue;
        const std::string& own = split->second;
        // Walks through the parts of the name between dashes and compares each one whole:
        // "rabbit-face" yields "rabbit" and then "face", so "rabbit" matches but "rab" does not.
        // Without a further dash, the `npos` length takes the rest of the name and the loop ends
        // after it.
        for (size_t start = 0;;) {
            const size_t dash = own.find('-', start);
            if (own.substr(start, dash == std::string::npos ? dash : dash - start) == name) return true;
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
        // Comparing the drawings themselves catches an emoji that is stored under two names with
        // no word in common.
        if (icons.Svg(part) == drawing) return true;
    }
    return false;
}

bool EmojiNameMayDiffer(std::string_view picture, std::u16string_view word) {
    for (const content::EmojiNameException& e : content::kEmojiNameExceptions)
        if (e.picture == picture && e.word == word) return true;
    return false;
}

// An English answer that is the name of a Noto emoji other than the one shown: a player who knows the
// emoji expects that picture for the word.
void CheckEmojiNames(const content::Model& model, IconLibrary& icons, ContentProblems& problems) {
    // Filled as the levels are read and holding every distinct picture text, so it knows the
    // current row and those before it. The row named in a problem is therefore one already passed.
    std::map<std::string, const content::Level*> shownAlone;
    std::set<std::u16string> answers;
    for (const content::Level& level : model.levels) {
        // A picture that is missing or shown twice, or a word given twice, is reported already.
        const bool fresh = shownAlone.emplace(level.picture, &level).second;
        const std::optional<PictureSource> source = PictureSource::Parse(level.picture);
        if (!fresh || !source || !source->parts.front().starts_with("noto:") || !PictureSource::Svg(level.picture, icons))
            continue;
        for (const content::Word& word : level.words) {
            if (word.language != LanguageId::English || word.text.empty()) continue;
            // Each English answer is judged once, at the first level that gets this far with it.
            if (!answers.insert(engine::ToUpperSimple(word.text)).second) continue;
            std::string name;
            // Builds the emoji name from the word: "Cat" becomes "cat" and is looked up as
            // "noto:cat". Any character outside A to Z clears the name and ends the loop, so an
            // empty name afterwards means that the word cannot be matched and is skipped.
            for (const char16_t c : word.text) {
                if (c >= u'A' && c <= u'Z') name.push_back(static_cast<char>(c - u'A' + 'a'));
                else if (c >= u'a' && c <= u'z') name.push_back(static_cast<char>(c));
                else name.clear();
                if (name.empty()) break;
            }
            if (name.empty()) continue;
            const std::string emoji = "noto:" + name;
            const std::optional<std::string> drawing = icons.Svg(emoji);
            // No problem arises when there is no emoji of that name, when the picture already
            // shows it in one of its parts, or when this exact pair of picture and word is listed
            // as an exception.
            if (!drawing || Shows(*source, name, *drawing, icons) || EmojiNameMayDiffer(level.picture, word.text))
                continue;
            std::string elsewhere;
            if (const auto it = shownAlone.find(emoji); it != shownAlone.end())
                elsewhere = " (" + Rows(it->second->row) + " shows it)";
            Add(problems, content::kLevelsFile, level.row, word.column, "English",
                Quoted(word.text) + " is the name of the emoji \"" + emoji + "\"" + elsewhere + ", not of \"" +
                    level.picture + "\" shown here; pick the word for this picture, or that picture for the word");
        }
    }
}

} // namespace

// Checks that each picture the model names can really be drawn, which takes the icon library and
// so stands apart from CheckModel. For the levels it also compares the finished drawings, as two
// ids may lead to one image.
void ContentValidator::CheckPictures(const content::Model& model, IconLibrary& icons, ContentProblems& problems) {
    // Reports a failure at the given cell and hands the drawing back. The loop over the levels
    // needs it for its comparison; the later loops use only the report.
    auto check = [&](const std::string& file, size_t row, size_t column, const char* header, const std::string& id) {
        std::string why;
        std::optional<std::string> svg = PictureSource::Svg(id, icons, &why);
        if (!svg) Add(problems, file, row, column, header, why);
        return svg;
    };
    // The same id twice is the table checks' to report; here only two names for one drawing.
    std::map<std::string, const content::Level*> drawings;
    for (const content::Level& level : model.levels) {
        // A level picture that does not parse is reported by CheckLevels, so it is passed over
        // here to avoid a second problem for the same cell.
        if (!PictureSource::Parse(level.picture)) continue;
        const std::optional<std::string> svg = check(content::kLevelsFile, level.row, 1, "Picture", level.picture);
        if (!svg) continue;
        // The whole SVG text is the key, so only drawings that are equal character for character
        // count as the same. The first level with a drawing stays in the map and is the one named
        // in later problems.
        const auto [it, inserted] = drawings.emplace(*svg, &level);
        if (!inserted && it->second->picture != level.picture)
            Add(problems, content::kLevelsFile, level.row, 1, "Picture",
                "\"" + level.picture + "\" is the same drawing as \"" + it->second->picture + "\" of row " +
                    std::to_string(it->second->row));
    }
    CheckEmojiNames(model, icons, problems);
    // A category without a picture row has no cell to report at; CheckCategories deals with the
    // absent row.
    for (const content::Category& category : model.categories)
        if (category.pictureRow)
            check(content::kPicturesFile, *category.pictureRow, category.pictureColumn, "Picture", category.picture);
    for (const content::Language& language : model.languages)
        check(content::kSettingsFile, language.row, language.pictureColumn, "Picture", language.picture);
    for (const content::Artwork& art : model.logos)
        check(content::kPicturesFile, art.row, art.pictureColumn, "Picture", art.picture);
    for (const content::Artwork& art : model.icons)
        check(content::kPicturesFile, art.row, art.pictureColumn, "Picture", art.picture);
}

// Reading problems do not end the run: the model is checked with whatever was read, so one run
// shows as much as possible. A null `icons` leaves out only the drawing checks. The model must be
// read first, since the localisation check uses it too. An empty result means that no check found
// a problem.
ContentProblems ContentValidator::ValidateAll(const Folders& folders, IconLibrary* icons) {
    ContentProblems problems;
    const content::Model model = ContentReader::Read(folders.content, problems);
    CheckModel(model, problems);
    if (icons) CheckPictures(model, *icons, problems);
    LocalizationValidator::Check(folders.resources / "Localization", model, problems);
    CheckSounds(folders.content / "sounds", problems);
    return problems;
}
