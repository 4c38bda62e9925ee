#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A clip's recipe: content/sounds/<clip name>.sox. Each line that is not empty or a comment ("#" first)
// is one run of sox, written as its arguments (a line may start with the word "sox"; a line ending with
// "\" goes on in the next one). Files are named only by placeholders that fill a whole argument: {out}
// is the clip and {name} (lower-case letters, digits, "_") a scratch file of this recipe; the last run
// must write {out}. Arguments are plain words of letters, digits and . , : % + - = _ # and can name no
// path, pipe or command, so a recipe can only make sound.
class SoundRecipe {
public:
    struct Problem {
        int line = 0;  // 1-based; 0 for the recipe as a whole
        std::string message;
    };

    // The clip the recipe makes (the file name without ".sox").
    std::string name;
    // Each run's arguments as written, placeholders included; `lines` holds where each run started.
    std::vector<std::vector<std::string>> runs;
    std::vector<int> lines;
    std::string text;

    // Nullopt with at least one problem when the recipe cannot be used.
    static std::optional<SoundRecipe> Parse(std::string name, const std::string& text,
                                            std::vector<Problem>& problems);
    static std::optional<SoundRecipe> Load(const std::filesystem::path& file, std::vector<Problem>& problems);

    // Every recipe in the folder, by name; problems go with their file.
    struct FolderProblem {
        std::filesystem::path file;
        Problem problem;
    };
    static std::vector<SoundRecipe> LoadFolder(const std::filesystem::path& folder,
                                               std::vector<FolderProblem>& problems);

    // The arguments of run i with {out} as `out` and each scratch name as <scratch>/<name>.wav.
    std::vector<std::string> Arguments(size_t run, const std::filesystem::path& out,
                                       const std::filesystem::path& scratch) const;
};
