/*
 * Reads recipe files into lists of sox arguments and later puts real paths in place of their
 * placeholders. LoadFolder calls Load for each file, and Load hands the text to Parse. Problems
 * are added to the caller's list, and a recipe is returned only if its own parsing added none.
 * Arguments relies on that: by then each word is known to be a plain word or a placeholder.
 */
#include "tools/content/SoundRecipe.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/FileIo.h"

namespace {

// The size test comes first, so front() and back() are never called on an empty word, and "{}" is
// refused for having no name. "{a_1}" passes, "{A}" does not.
bool IsPlaceholder(const std::string& word) {
    if (word.size() < 3 || word.front() != '{' || word.back() != '}') return false;
    return std::all_of(word.begin() + 1, word.end() - 1,
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// An empty word would pass, but the stream extraction in Parse never yields one.
bool IsPlainWord(const std::string& word) {
    static constexpr std::string_view kAllowed = ".,:%+-=_#";
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               kAllowed.find(c) != std::string_view::npos;
    });
}

// The name becomes part of the clip's path and of its scratch folder's path, so dots and
// separators must stay out.
bool IsName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

std::optional<SoundRecipe> SoundRecipe::Parse(std::string name, const std::string& text,
                                              std::vector<Problem>& problems) {
    // The caller's list may already hold problems; only those added from here on refuse this
    // recipe.
    const size_t before = problems.size();
    SoundRecipe recipe;
    recipe.name = std::move(name);
    recipe.text = text;
    if (!IsName(recipe.name)) problems.push_back({0, "the clip name \"" + recipe.name +
                                                         "\" is not lower-case letters, digits and \"_\""});

    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> run;
    int runLine = 0;
    bool continued = false;
    while (std::getline(in, line)) {
        ++number;
        // With Windows line ends the "\r" would otherwise hide a closing "\" from the continuation
        // test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // Inside a continued run nothing is skipped: a "#" line adds its words as arguments, and a
        // blank line ends the run.
        if (!continued && (first == std::string::npos || line[first] == '#')) continue;
        bool continues = false;
        if (const size_t last = line.find_last_not_of(" \t"); last != std::string::npos && line[last] == '\\') {
            // Cuts the "\" and any blanks after it, so trailing blanks do not break a
            // continuation.
            line.erase(last);
            continues = true;
        }
        if (!continued) {
            run.clear();
            runLine = number;
        }
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (run.empty() && word == "sox") continue;
            if (!IsPlaceholder(word) && !IsPlainWord(word)) {
                problems.push_back({number, "\"" + word +
                                                "\" is not a plain word or a {placeholder} (files are named only "
                                                "by placeholders)"});
                // Parsing goes on after a bad word so that one pass reports them all; the recipe
                // is still refused at the end.
                continue;
            }
            run.push_back(word);
        }
        continued = continues;
        if (!continued && !run.empty()) {
            recipe.runs.push_back(run);
            recipe.lines.push_back(runLine);
        }
    }
    // Keeps a run whose "\" is on the last line of the text, which the loop has not stored yet.
    if (continued && !run.empty()) {
        recipe.runs.push_back(run);
        recipe.lines.push_back(runLine);
    }
    if (recipe.runs.empty()) {
        problems.push_back({0, "the recipe has no sox run"});
    } else {
        const std::vector<std::string>& last = recipe.runs.back();
        if (std::find(last.begin(), last.end(), "{out}") == last.end())
            problems.push_back({recipe.lines.back(), "the last run does not write {out}"});
    }
    if (problems.size() != before) return std::nullopt;
    return recipe;
}

std::optional<SoundRecipe> SoundRecipe::Load(const std::filesystem::path& file, std::vector<Problem>& problems) {
    const std::optional<std::string> text = engine::FileIo::ReadText(file);
    if (!text) {
        problems.push_back({0, "the recipe cannot be read"});
        return std::nullopt;
    }
    return Parse(file.stem().string(), *text, problems);
}

std::vector<SoundRecipe> SoundRecipe::LoadFolder(const std::filesystem::path& folder,
                                                 std::vector<FolderProblem>& problems) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened sets ec at once, so the loop body never runs and the problem
    // is added below.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".sox" && it->is_regular_file()) files.push_back(it->path());
    if (ec) problems.push_back({folder, {0, "the recipe folder cannot be read: " + ec.message()}});
    // Directory order is unspecified; sorting gives recipes and problems the same order on every
    // run.
    std::sort(files.begin(), files.end());

    std::vector<SoundRecipe> recipes;
    for (const std::filesystem::path& file : files) {
        std::vector<Problem> found;
        std::optional<SoundRecipe> recipe = Load(file, found);
        for (Problem& p : found) problems.push_back({file, std::move(p)});
        if (recipe) recipes.push_back(std::move(*recipe));
    }
    return recipes;
}

std::vector<std::string> SoundRecipe::Arguments(size_t run, const std::filesystem::path& out,
                                                const std::filesystem::path& scratch) const {
    std::vector<std::string> args;
    for (const std::string& word : runs.at(run)) {
        // {out} is tested first because it is also a valid placeholder and would otherwise become
        // out.wav in the scratch folder. "{tone}" becomes tone.wav there.
        if (word == "{out}") args.push_back(out.string());
        else if (IsPlaceholder(word)) args.push_back((scratch / (word.substr(1, word.size() - 2) + ".wav")).string());
        else args.push_back(word);
    }
    return args;
}
