/*
 * Turns planned picture jobs into files, several at a time, and redoes just those whose inputs
 * changed. A job goes from its icon id to SVG text and then to a fingerprint; a match in the
 * folder's manifest ends the work there, otherwise the picture is drawn, encoded, written and
 * recorded, in that order. Workers share the result, guarded by one mutex, and the manifests,
 * which do their own locking for records. The manifests are finished after the workers are done,
 * because what is unrecorded by then counts as left over.
 */
#include "tools/content/PictureGenerator.h"

#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/OutputManifest.h"
#include "tools/content/ParallelRunner.h"
#include "tools/content/PictureSource.h"

namespace {

// Raise when the drawing code changes, so every picture is drawn again.
constexpr int kDrawingVersion = 1;

// A share of the card's shorter side: a card about 188 high gets corners of radius 30.
constexpr double kLanguageIconCorner = 0.16;

// Adding 0.5 before the cast rounds to the nearest step: a channel of 0.5 gives 127.5 + 0.5 = 128.
// Differences too small to move a step do not change the fingerprint.
std::string Colour(const Rgb& c) {
    return std::to_string(static_cast<int>(c.r * 255 + 0.5)) + "," + std::to_string(static_cast<int>(c.g * 255 + 0.5)) +
           "," + std::to_string(static_cast<int>(c.b * 255 + 0.5));
}

} // namespace

// The file name and table cell stay out, since they do not change the pixels. The JPEG quality and
// the corner share are not in it either, so changing those calls for a higher kDrawingVersion.
// Enum values go in as numbers, so renumbering them makes the affected pictures again.
std::string PictureGenerator::Fingerprint(const PictureJob& job, const std::string& svg) {
    const std::string recipe = std::to_string(kDrawingVersion) + "|" + std::to_string(static_cast<int>(job.kind)) + "|" +
                               std::to_string(job.width) + "x" + std::to_string(job.height) + "|" +
                               (job.jpeg ? "jpeg" : "png") + "|" + std::to_string(static_cast<int>(job.style)) + "|" +
                               Colour(job.background.from) + "|" + Colour(job.background.to) + "|" +
                               engine::Utf16To8(job.title) + "|" + svg;
    return OutputManifest::Fingerprint(recipe);
}

std::optional<engine::Bitmap> PictureGenerator::Render(const PictureJob& job, const std::string& svg,
                                                       std::string* error) {
    switch (job.kind) {
    case PictureJob::Kind::Level:
    case PictureJob::Kind::Category:
        // Square kinds take their side from the width alone; the height is not looked at.
        return PictureRenderer::RenderPicture(svg, job.background, job.width, job.style, error);
    case PictureJob::Kind::LanguageIcon:
        return PictureRenderer::RenderIcon(svg, job.width, job.height, kLanguageIconCorner, error);
    case PictureJob::Kind::Logo:
        return PictureRenderer::RenderLogo(svg, job.background, engine::Utf16To8(job.title), job.width, job.height,
                                           error);
    case PictureJob::Kind::Icon:
        // A corner of 0 selects the plain look, without card or outline.
        return PictureRenderer::RenderIcon(svg, job.width, job.height, 0, error);
    case PictureJob::Kind::AppIcon:
        return PictureRenderer::RenderAppIcon(svg, job.background, job.width, error);
    }
    return std::nullopt;
}

PictureGenerator::Result PictureGenerator::Run(const std::vector<PictureJob>& jobs, const Folders& folders,
                                               IconLibrary& icons, unsigned threads) {
    Result result;
    std::mutex mutex;
    // Takes the mutex itself, so it must not be called with the lock held: std::mutex is not
    // recursive.
    auto problem = [&](const PictureJob& job, std::string message) {
        std::lock_guard lock(mutex);
        result.problems.push_back({job.sourceFile, job.sourceRow, job.sourceColumn, "Picture",
                                   job.file + ": " + message});
    };

    // A manifest stays null when its folder is empty, and each job for that root then ends as a
    // problem.
    std::unique_ptr<OutputManifest> resources;
    std::unique_ptr<OutputManifest> packs;
    if (!folders.resources.empty()) resources = std::make_unique<OutputManifest>(folders.resources, "pictures");
    if (!folders.packs.empty()) packs = std::make_unique<OutputManifest>(folders.packs, "packs");

    ParallelRunner::Run(jobs.size(), threads, [&](std::size_t i) {
        const PictureJob& job = jobs[i];
        OutputManifest* manifest = job.root == PictureJob::Root::Packs ? packs.get() : resources.get();
        const std::filesystem::path& root = job.root == PictureJob::Root::Packs ? folders.packs : folders.resources;
        if (!manifest) {
            problem(job, "no folder was given for it");
            return;
        }
        std::string why;
        const std::optional<std::string> svg = PictureSource::Svg(job.picture, icons, &why);
        if (!svg) {
            problem(job, why);
            return;
        }
        const std::string fingerprint = Fingerprint(job, *svg);
        if (manifest->IsUpToDate(job.file, fingerprint)) {
            // A kept file is recorded as well, or Finish would remove it as left over.
            manifest->Record(job.file, fingerprint);
            std::lock_guard lock(mutex);
            ++result.kept;
            return;
        }
        const std::optional<engine::Bitmap> bitmap = Render(job, *svg, &why);
        if (!bitmap) {
            problem(job, why);
            return;
        }
        const std::vector<uint8_t> bytes = job.jpeg ? engine::ImageCodec::EncodeJpeg(*bitmap, PicturePlan::kJpegQuality)
                                                    : engine::ImageCodec::EncodePng(*bitmap);
        if (bytes.empty()) {
            problem(job, "the picture cannot be encoded");
            return;
        }
        const std::filesystem::path file = root / job.file;
        // The error code keeps a failure from throwing inside a worker thread; a folder still
        // missing shows up as a failed write below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!engine::FileIo::WriteAtomically(file, bytes, &why)) {
            problem(job, "cannot be written: " + why);
            return;
        }
        // Recorded after the write has succeeded, so a failed file does not pass as up to date in
        // the next run.
        manifest->Record(job.file, fingerprint);
        std::lock_guard lock(mutex);
        ++result.made;
    });

    for (OutputManifest* manifest : {resources.get(), packs.get()}) {
        if (!manifest) continue;
        // Counted first, because Finish goes on to remove these files.
        result.removed += manifest->StaleCount();
        std::string why;
        if (!manifest->Finish(&why))
            result.problems.push_back({"manifest", std::nullopt, std::nullopt, {}, "cannot be written: " + why});
    }
    return result;
}
