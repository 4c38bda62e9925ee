/*
 * Draws the sheets in two parallel passes. The first renders a thumbnail for each level that
 * belongs to a category, and the second lays out, encodes and writes one sheet per category. The
 * second reads what the first stored, so the first must have finished completely. Thumbnails need
 * no lock because each job fills its own slot, while the shared result is changed under a mutex.
 */
#include "tools/content/ContactSheet.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "tools/content/CairoBitmap.h"
#include "tools/content/ContentRules.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/ParallelRunner.h"
#include "tools/content/PicturePlan.h"
#include "tools/content/PictureSource.h"

namespace {

constexpr int kMargin = 24;
// 240 + 40 = 280 pixels; the picture is set 20 in from the cell's left edge, which leaves 20 on
// its right.
constexpr int kCellWidth = ContactSheet::kThumbnail + 40;
constexpr int kHeader = 96;
constexpr int kLabelHeight = 26;
constexpr int kLineHeight = 27;
constexpr double kWordSize = 20;
constexpr double kLabelSize = 15;
constexpr const char* kFont = "Noto Sans";

// Either the picture or the reason there is none. Both stay empty for a level that no category
// lists.
struct Thumbnail {
    std::optional<engine::Bitmap> bitmap;
    std::string error;
};

// The language as a short code before each word.
std::string CodeOf(LanguageId id) {
    // The default takes the first two characters of the language's name, so codes are only labels
    // and need not be unique.
    switch (id) {
    case LanguageId::Russian: return "RU";
    case LanguageId::English: return "EN";
    case LanguageId::German: return "DE";
    case LanguageId::French: return "FR";
    case LanguageId::Spanish: return "ES";
    default: return std::string(LanguageIdName(id)).substr(0, 2);
    }
}

// `index` is the level's position within its category, not in the model. The tutorial category's
// first level has a picture of its own, so it gets a fixed label.
std::string LabelOf(const content::Category& category, std::size_t index) {
    const bool tutorial = category.id == content::kTutorialCategoryId && index == 0;
    std::string file;
    if (tutorial) file = "catfortutorial (tutorial)";
    else if (content::IsBuiltInFolder(category.folder)) file = PicturePlan::BuiltInFile(category.folder, index);
    else file = engine::Utf16To8(category.folder) + "_" + std::to_string(index) + ".jpg";
    // Keeps just the part after the last slash, so that the label fits over its cell.
    if (const size_t slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
    return "#" + std::to_string(index) + "  " + file;
}

// x and y give the left end of the text's baseline, not its top corner, and the text must be
// UTF-8.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold, double r, double g,
          double b) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

} // namespace

ContactSheet::Result ContactSheet::Run(const content::Model& model, IconLibrary& icons,
                                       const std::filesystem::path& folder, unsigned threads) {
    Result result;
    // Sized in full before the jobs start, so that they write to separate elements and the vector
    // never moves.
    std::vector<Thumbnail> thumbnails(model.levels.size());
    // Which category each level is in, for its background.
    std::vector<const content::Category*> owner(model.levels.size(), nullptr);
    // Levels that no category lists keep a null owner and are skipped below. The pointers lead
    // into the model, which has to stay unchanged during the run.
    for (const content::Category& category : model.categories)
        for (const size_t index : category.levels) owner[index] = &category;

    ParallelRunner::Run(model.levels.size(), threads, [&](std::size_t i) {
        const content::Level& level = model.levels[i];
        if (!owner[i]) return;
        std::string why;
        const std::optional<std::string> svg = PictureSource::Svg(level.picture, icons, &why);
        if (!svg) {
            // Only stored here; it becomes a problem when the sheet pass reaches this level's
            // cell.
            thumbnails[i].error = why;
            return;
        }
        const PictureStyle style = level.picture.starts_with("flag:") ? PictureStyle::Flag : PictureStyle::Emoji;
        thumbnails[i].bitmap = PictureRenderer::RenderPicture(*svg, owner[i]->background, kThumbnail, style, &why);
        if (!thumbnails[i].bitmap) thumbnails[i].error = why;
    });

    std::error_code ec;
    // The error is not examined here, as each sheet's write reports its own failure.
    std::filesystem::create_directories(folder, ec);
    const size_t languages = model.levelLanguages.size();
    // With five languages: 26 + 240 + 8 + 5 * 27 + 18 = 427 pixels. All cells are equally high,
    // whatever number of words a level has.
    const int cellHeight = kLabelHeight + kThumbnail + 8 + static_cast<int>(languages) * kLineHeight + 18;
    std::mutex mutex;
    ParallelRunner::Run(model.categories.size(), threads, [&](std::size_t c) {
        const content::Category& category = model.categories[c];
        const int count = static_cast<int>(category.levels.size());
        // Rounds up: 23 levels give (23 + 9) / 10 = 3 rows. An empty category still gets one blank
        // row, so its sheet is written too.
        const int rows = std::max(1, (count + kColumns - 1) / kColumns);
        const int width = kMargin * 2 + kColumns * kCellWidth;
        const int height = kHeader + rows * cellHeight + kMargin;
        CairoBitmap::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        CairoBitmap::Context cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0.97, 0.97, 0.98);
        cairo_paint(cr.get());

        const std::string name = category.names.empty() ? std::string() : engine::Utf16To8(category.names.front().text);
        Text(cr.get(), kMargin, 50, "Id " + std::to_string(category.id) + "   " + name + "   " +
                                       engine::Utf16To8(category.folder),
             34, true, 0.12, 0.14, 0.22);
        std::string languagesLine = std::to_string(count) + " levels   words:";
        for (const LanguageId id : model.levelLanguages) languagesLine += " " + CodeOf(id);
        Text(cr.get(), kMargin, 80, languagesLine, 18, false, 0.4, 0.42, 0.5);

        for (int n = 0; n < count; ++n) {
            const size_t index = category.levels[static_cast<size_t>(n)];
            const content::Level& level = model.levels[index];
            // Cells fill from left to right, then down: n = 12 is column 2 of row 1, so x = 24 + 2
            // * 280 + 20 = 604.
            const double x = kMargin + (n % kColumns) * kCellWidth + 20;
            const double y = kHeader + (n / kColumns) * cellHeight;
            Text(cr.get(), x, y + 18, LabelOf(category, static_cast<size_t>(n)), kLabelSize, false, 0.45, 0.47, 0.55);
            // Thumbnails are stored by the level's index in the model, while the label above uses
            // its position in the category.
            const Thumbnail& thumbnail = thumbnails[index];
            if (thumbnail.bitmap) {
                if (CairoBitmap::Surface picture = CairoBitmap::ToSurface(*thumbnail.bitmap)) {
                    cairo_set_source_surface(cr.get(), picture.get(), x, y + kLabelHeight);
                    cairo_paint(cr.get());
                }
            } else {
                // A missing picture becomes a red box showing its source text, so the gap is
                // visible on the sheet as well as in the problems.
                cairo_set_source_rgb(cr.get(), 0.85, 0.2, 0.2);
                cairo_rectangle(cr.get(), x, y + kLabelHeight, kThumbnail, kThumbnail);
                cairo_fill(cr.get());
                Text(cr.get(), x + 10, y + kLabelHeight + kThumbnail / 2.0, level.picture, kLabelSize, true, 1, 1, 1);
                // Sheets are drawn on several threads that share the result. This lock ends with
                // the block, which matters because the same mutex is taken again after writing and
                // is not recursive.
                std::lock_guard lock(mutex);
                result.problems.push_back({content::kLevelsFile, level.row, 1, "Picture", thumbnail.error});
            }
            // Baseline of the first word, 6 pixels above the bottom of its line; each further word
            // goes one line lower.
            double line = y + kLabelHeight + kThumbnail + 8 + kLineHeight - 6;
            for (const content::Word& word : level.words) {
                Text(cr.get(), x, line, CodeOf(word.language), kLabelSize, false, 0.55, 0.57, 0.64);
                Text(cr.get(), x + 32, line, engine::Utf16To8(word.text), kWordSize, false, 0.1, 0.11, 0.16);
                line += kLineHeight;
            }
        }

        const std::vector<uint8_t> png = engine::ImageCodec::EncodePng(CairoBitmap::ToBitmap(surface.get()));
        const std::filesystem::path file =
            folder / (std::to_string(category.id) + "_" + engine::Utf16To8(category.folder) + ".png");
        std::string why;
        // An empty encoding counts as a failure and nothing is written; `why` is then empty, so
        // the message carries no reason.
        const bool written = !png.empty() && engine::FileIo::WriteAtomically(file, png, &why);
        // Taken only after the slow encoding and writing, and held to the end to cover both the
        // problem and the count.
        std::lock_guard lock(mutex);
        if (!written) {
            result.problems.push_back({file.string(), std::nullopt, std::nullopt, {}, "cannot be written " + why});
            return;
        }
        ++result.sheets;
    });
    // Problems stand in the order in which the threads reported them, which can differ between
    // runs.
    return result;
}
