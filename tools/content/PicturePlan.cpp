/*
 * Turns the content model into lists of pictures to draw, without drawing or touching the disk.
 * Categories are split by folder: built-in ones go to the game's resources as PNG, other named
 * ones to the pack folder as JPEG. Each job starts from a table cell, which it carries along so
 * that a later failure can be reported there, and then gets the background, style or title its
 * kind needs. File names are derived here from folder names and level positions, so they must stay
 * in step with whoever loads the pictures.
 */
#include "tools/content/PicturePlan.h"

#include "engine/core/Utf.h"
#include "tools/content/ContentRules.h"

namespace {

// Goes by the id's prefix alone: "flag:de" is drawn as a flag card, an id with another prefix as
// an emoji.
PictureStyle StyleOf(const std::string& picture) {
    return picture.starts_with("flag:") ? PictureStyle::Flag : PictureStyle::Emoji;
}

// Changes ASCII letters only. The bytes of longer UTF-8 characters lie outside A to Z and pass
// through whole.
std::string Lower(std::u16string_view text) {
    std::string out = engine::Utf16To8(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A job for the picture named in one table cell, drawn at width x height.
PictureJob CellJob(PictureJob::Kind kind, std::string file, const std::string& picture, std::string_view sourceFile,
                   std::size_t row, std::size_t column, int width, int height) {
    // What is not set here keeps its default: the Resources root, PNG, the emoji style and an
    // empty title.
    PictureJob job;
    job.kind = kind;
    job.file = std::move(file);
    job.picture = picture;
    job.sourceFile = std::string(sourceFile);
    job.sourceRow = row;
    job.sourceColumn = column;
    job.width = width;
    job.height = height;
    return job;
}

// The file name is left empty for the caller, because built-in and pack levels are named
// differently. The background comes from the category, so its levels share one look.
PictureJob LevelJob(const content::Level& level, const content::Category& category, int size) {
    PictureJob job = CellJob(PictureJob::Kind::Level, {}, level.picture, content::kLevelsFile, level.row, 1, size, size);
    job.background = category.background;
    job.style = StyleOf(level.picture);
    return job;
}

} // namespace

// The folder keeps its case while the file name is lowered: "Sport" with index 2 gives
// "Images/PackagesLevels/Sport/sport_3.png".
std::string PicturePlan::BuiltInFile(std::u16string_view folder, std::size_t index) {
    const std::size_t number = folder == content::kTutorialFolder ? index : index + 1;
    return "Images/PackagesLevels/" + engine::Utf16To8(folder) + "/" + Lower(folder) + "_" + std::to_string(number) +
           ".png";
}

std::vector<PictureJob> PicturePlan::ForResources(const content::Model& model, int levelSize) {
    std::vector<PictureJob> jobs;
    for (const content::Category& category : model.categories) {
        if (content::IsBuiltInFolder(category.folder)) {
            const bool tutorial = category.id == content::kTutorialCategoryId;
            for (std::size_t i = 0; i < category.levels.size(); ++i) {
                // category.levels holds positions in model.levels, while i counts within the
                // category and decides the file's number.
                PictureJob job = LevelJob(model.levels[category.levels[i]], category, levelSize);
                job.file = BuiltInFile(category.folder, i);
                if (tutorial && i == 0) {
                    // The tutorial shows its own picture; "animals_0" is there too for a tutorial level
                    // played as an ordinary one (tutorial marked done, its level not completed).
                    PictureJob own = job;
                    // Just the path differs. The copy has to be taken before the job is moved into
                    // the list below.
                    own.file = kTutorialFile;
                    jobs.push_back(std::move(own));
                }
                jobs.push_back(std::move(job));
            }
        }
        // Stands outside the built-in branch, so pack categories get their tile in the resources
        // too. Without a picture row or a name there is no tile; the name check also guards
        // front() below.
        if (category.pictureRow && !category.names.empty()) {
            // The category's key names its picture, whatever the language.
            PictureJob job = CellJob(PictureJob::Kind::Category,
                                     "Images/Categories/" + engine::Utf16To8(category.names.front().text) + ".png",
                                     category.picture, content::kPicturesFile, *category.pictureRow,
                                     category.pictureColumn, kCategorySize, kCategorySize);
            job.background = category.background;
            job.style = StyleOf(category.picture);
            jobs.push_back(std::move(job));
        }
    }
    for (const content::Language& language : model.languages) {
        jobs.push_back(CellJob(PictureJob::Kind::LanguageIcon,
                               "Images/LanguagesIcons/" + engine::Utf16To8(language.fullIconName) + ".png",
                               language.picture, content::kSettingsFile, language.row, language.pictureColumn,
                               kLanguageIconWidth, kLanguageIconHeight));
    }
    for (const content::Artwork& logo : model.logos) {
        PictureJob job = CellJob(PictureJob::Kind::Logo, "Images/Logo/" + logo.resource + ".png", logo.picture,
                                 content::kPicturesFile, logo.row, logo.pictureColumn, kLogoWidth, kLogoHeight);
        job.background = logo.background;
        job.title = logo.title;
        jobs.push_back(std::move(job));
    }
    for (const content::Artwork& icon : model.icons) {
        jobs.push_back(CellJob(PictureJob::Kind::Icon, "Images/Icons/" + icon.resource + ".png", icon.picture,
                               content::kPicturesFile, icon.row, icon.pictureColumn, kIconSize, kIconSize));
    }
    if (std::optional<PictureJob> icon = AppIcon(model)) jobs.push_back(std::move(*icon));
    return jobs;
}

std::optional<PictureJob> PicturePlan::AppIcon(const content::Model& model, int size) {
    // front() needs at least one logo; without any, ForResources simply adds no application icon.
    if (model.logos.empty()) return std::nullopt;
    const content::Artwork& logo = model.logos.front();
    PictureJob job = CellJob(PictureJob::Kind::AppIcon, kAppIconFile, logo.picture, content::kPicturesFile, logo.row,
                             logo.pictureColumn, size, size);
    job.background = logo.background;
    return job;
}

std::vector<PictureJob> PicturePlan::ForPacks(const content::Model& model, int levelSize) {
    std::vector<PictureJob> jobs;
    for (const content::Category& category : model.categories) {
        // The counterpart of the check in ForResources, so a category's levels land in one plan at
        // most. An empty folder would give "/_0.jpg", an absolute path that replaces the root when
        // joined to it.
        if (content::IsBuiltInFolder(category.folder) || category.folder.empty()) continue;
        const std::string folder = engine::Utf16To8(category.folder);
        for (std::size_t i = 0; i < category.levels.size(); ++i) {
            PictureJob job = LevelJob(model.levels[category.levels[i]], category, levelSize);
            job.root = PictureJob::Root::Packs;
            // Unlike the built-in names, these keep the folder's case and count from 0 in every
            // folder.
            job.file = folder + "/" + folder + "_" + std::to_string(i) + ".jpg";
            job.jpeg = true;
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}
