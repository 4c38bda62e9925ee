/*
 * Shared steps of the commands: printing problems, loading the tables or explaining why not, and
 * timing.
 */
#include "tools/content/CommandSupport.h"

#include <chrono>

#include "tools/content/ContentReader.h"

void CommandSupport::Print(const ContentProblems& problems, std::FILE* out) {
    for (const ContentProblem& problem : problems) std::fprintf(out, "%s\n", problem.ToString().c_str());
    std::fprintf(out, "%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
}

std::optional<content::Model> CommandSupport::ReadTables(const std::filesystem::path& folder, const char* command) {
    ContentProblems problems;
    content::Model model = ContentReader::Read(folder, problems);
    // Only reading is covered here; ContentValidator is not run, so the model may still break its
    // rules.
    if (problems.empty()) return model;
    std::fprintf(stderr, "lumivex-content %s: the tables in %s cannot be read:\n", command, folder.string().c_str());
    Print(problems, stderr);
    return std::nullopt;
}

// A steady clock, so changes to the system time don't distort durations. Its starting point is
// arbitrary, so only differences between two values mean anything.
double CommandSupport::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CommandSupport::SecondsSince(double start) { return Now() - start; }
