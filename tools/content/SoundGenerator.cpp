/*
 * Renders recipes to wav files in parallel and skips those whose fingerprint the manifest still
 * finds current. Each job works in its own scratch folder and renames the finished clip into
 * place, so a failed sox run leaves the old clip untouched. The jobs share one result, which is
 * changed only under the mutex. The stale count and Finish must come after all jobs, because they
 * depend on what was recorded.
 */
#include "tools/content/SoundGenerator.h"

#include <mutex>
#include <system_error>

#include "tools/content/OutputManifest.h"
#include "tools/content/ParallelRunner.h"
#include "tools/content/ProcessRunner.h"

namespace {

// The name no recipe's placeholder can take ("." is not allowed in them).
constexpr const char* kOutName = "clip.out.wav";

// The sox in use, so that a different sox renders every clip again; empty when none runs.
std::string SoxVersion(const std::filesystem::path& folder) {
    const ProcessRunner::Result result = ProcessRunner::Run("sox", {"--version"}, folder);
    return result.started && result.status == 0 ? result.output : std::string();
}

} // namespace

std::string SoundGenerator::FileOf(const SoundRecipe& recipe) { return "Audio/" + recipe.name + ".wav"; }

SoundGenerator::Result SoundGenerator::Run(const std::vector<SoundRecipe>& recipes, const std::filesystem::path& out,
                                           unsigned threads) {
    Result result;
    std::error_code ec;
    const std::filesystem::path scratchRoot = out / ".sound-scratch";
    std::filesystem::create_directories(scratchRoot, ec);
    const std::string sox = SoxVersion(scratchRoot);
    // Returns before the manifest is opened, so a machine without sox never finishes a record that
    // has no clips in it.
    if (sox.empty()) {
        result.problems.push_back({"sounds", std::nullopt, std::nullopt, {}, "sox cannot be started (is it installed?)"});
        return result;
    }

    OutputManifest manifest(out, "sounds");
    std::mutex mutex;
    ParallelRunner::Run(recipes.size(), threads, [&](std::size_t i) {
        const SoundRecipe& recipe = recipes[i];
        const std::string file = FileOf(recipe);
        // The recipe text goes in whole, comments included, so editing just a comment renders the
        // clip again.
        const std::string fingerprint = OutputManifest::Fingerprint(sox + "|" + recipe.text);
        if (manifest.IsUpToDate(file, fingerprint)) {
            // A kept clip must be recorded too, or it would look like one whose recipe is gone.
            manifest.Record(file, fingerprint);
            std::lock_guard lock(mutex);
            ++result.kept;
            return;
        }
        std::error_code local;
        const std::filesystem::path scratch = scratchRoot / recipe.name;
        // Clears what an interrupted run may have left, so no sox run can read an old scratch
        // file.
        std::filesystem::remove_all(scratch, local);
        std::filesystem::create_directories(scratch, local);
        const std::filesystem::path made = scratch / kOutName;
        // Runs go strictly in order because a later one may read scratch files made by an earlier
        // one.
        for (std::size_t run = 0; run < recipe.runs.size(); ++run) {
            const ProcessRunner::Result ran = ProcessRunner::Run("sox", recipe.Arguments(run, made, scratch), scratch);
            if (!ran.started || ran.status != 0) {
                std::string output = ran.output;
                while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
                std::lock_guard lock(mutex);
                result.problems.push_back({"sounds/" + recipe.name + ".sox",
                                           static_cast<std::size_t>(recipe.lines[run] - 1), std::nullopt, {},
                                           "sox failed (status " + std::to_string(ran.status) + "): " + output});
                std::filesystem::remove_all(scratch, local);
                return;
            }
        }
        const std::filesystem::path target = out / file;
        std::filesystem::create_directories(target.parent_path(), local);
        // Kept apart from `local`, which the remove_all below overwrites before the result of the
        // rename is checked.
        std::error_code moved;
        std::filesystem::rename(made, target, moved);
        std::filesystem::remove_all(scratch, local);
        std::lock_guard lock(mutex);
        if (moved) {
            result.problems.push_back({"sounds/" + recipe.name + ".sox", std::nullopt, std::nullopt, {},
                                       file + " cannot be written: " + moved.message()});
            return;
        }
        manifest.Record(file, fingerprint);
        ++result.made;
    });
    result.removed = manifest.StaleCount();
    std::string why;
    if (!manifest.Finish(&why))
        result.problems.push_back({"sounds", std::nullopt, std::nullopt, {}, "the record cannot be written: " + why});
    // This removes the folder only if it is empty; a failure is ignored.
    std::filesystem::remove(scratchRoot, ec);
    return result;
}
