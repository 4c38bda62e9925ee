#include "tools/content/PicturePlan.h"

#include "engine/core/Utf.h"
#include "tools/content/ContentRules.h"

namespace {

PictureStyle StyleOf(const std::string& picture) {
    return picture.starts_with("flag:") ? PictureStyle::Flag : PictureStyle::Emoji;
}

std::string Lower(std::u16string_view text) {
    std::string out = engine::Utf16To8(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

PictureJob LevelJob(const content::Level& level, const content::Category& category, int size) {
    PictureJob job;
    job.kind = PictureJob::Kind::Level;
    job.picture = level.picture;
    job.sourceFile = content::kLevelsFile;
    job.sourceRow = level.row;
    job.sourceColumn = 1;
    job.background = category.background;
    job.style = StyleOf(level.picture);
    job.width = job.height = size;
    return job;
}

} // namespace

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
                PictureJob job = LevelJob(model.levels[category.levels[i]], category, levelSize);
                job.file = BuiltInFile(category.folder, i);
                if (tutorial && i == 0) {
                    // The tutorial shows its own picture; "animals_0" is there too for a tutorial level
                    // played as an ordinary one (tutorial marked done, its level not completed).
                    PictureJob own = job;
                    own.file = kTutorialFile;
                    jobs.push_back(std::move(own));
                }
                jobs.push_back(std::move(job));
            }
        }
        if (category.pictureRow && !category.names.empty()) {
            PictureJob job;
            job.kind = PictureJob::Kind::Category;
            // The category's key names its picture, whatever the language.
            job.file = "Images/Categories/" + engine::Utf16To8(category.names.front().text) + ".png";
            job.picture = category.picture;
            job.sourceFile = content::kPicturesFile;
            job.sourceRow = *category.pictureRow;
            job.sourceColumn = category.pictureColumn;
            job.background = category.background;
            job.style = StyleOf(category.picture);
            job.width = job.height = kCategorySize;
            jobs.push_back(std::move(job));
        }
    }
    for (const content::Language& language : model.languages) {
        PictureJob job;
        job.kind = PictureJob::Kind::LanguageIcon;
        job.file = "Images/LanguagesIcons/" + engine::Utf16To8(language.fullIconName) + ".png";
        job.picture = language.picture;
        job.sourceFile = content::kSettingsFile;
        job.sourceRow = language.row;
        job.sourceColumn = language.pictureColumn;
        job.width = kLanguageIconWidth;
        job.height = kLanguageIconHeight;
        jobs.push_back(std::move(job));
    }
    for (const content::Artwork& logo : model.logos) {
        PictureJob job;
        job.kind = PictureJob::Kind::Logo;
        job.file = "Images/Logo/" + logo.resource + ".png";
        job.picture = logo.picture;
        job.sourceFile = content::kPicturesFile;
        job.sourceRow = logo.row;
        job.sourceColumn = logo.pictureColumn;
        job.background = logo.background;
        job.width = kLogoWidth;
        job.height = kLogoHeight;
        job.title = logo.title;
        jobs.push_back(std::move(job));
    }
    for (const content::Artwork& icon : model.icons) {
        PictureJob job;
        job.kind = PictureJob::Kind::Icon;
        job.file = "Images/Icons/" + icon.resource + ".png";
        job.picture = icon.picture;
        job.sourceFile = content::kPicturesFile;
        job.sourceRow = icon.row;
        job.sourceColumn = icon.pictureColumn;
        job.width = job.height = kIconSize;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::vector<PictureJob> PicturePlan::ForPacks(const content::Model& model, int levelSize) {
    std::vector<PictureJob> jobs;
    for (const content::Category& category : model.categories) {
        if (content::IsBuiltInFolder(category.folder) || category.folder.empty()) continue;
        const std::string folder = engine::Utf16To8(category.folder);
        for (std::size_t i = 0; i < category.levels.size(); ++i) {
            PictureJob job = LevelJob(model.levels[category.levels[i]], category, levelSize);
            job.root = PictureJob::Root::Packs;
            job.file = folder + "/" + folder + "_" + std::to_string(i) + ".jpg";
            job.jpeg = true;
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}
