#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/content/ContentModel.h"
#include "tools/content/PictureRenderer.h"

// Every picture file the content makes, where it goes and how it is drawn.
struct PictureJob {
    enum class Kind {
        // A level's picture on its category's background (built in, the tutorial's, or a pack's).
        Level,
        // A category tile's picture.
        Category,
        // A language's flag for the language list: a rounded card on a clear background.
        LanguageIcon,
        // A logo of the loading scene: the picture on a rounded gradient card with the game's name.
        Logo,
        // An interface icon: the picture alone on a clear background.
        Icon,
        // The application's icon (window, menus): the first logo's picture on its card, without the name.
        AppIcon,
    };
    enum class Root { Resources, Packs };

    Kind kind = Kind::Level;
    Root root = Root::Resources;
    // Relative to its root, with extension: "Images/PackagesLevels/Sport/sport_1.png", "Nature/Nature_0.jpg".
    std::string file = {};
    // The Iconify id, and the table cell it comes from (for problems).
    std::string picture = {};
    std::string sourceFile = {};
    std::size_t sourceRow = 0;
    std::size_t sourceColumn = 0;
    Background background = {};
    PictureStyle style = PictureStyle::Emoji;
    int width = 0;
    int height = 0;
    bool jpeg = false;
    std::u16string title = {};
};

class PicturePlan {
public:
    // Side of a level picture: sharp on a phone's picture area.
    static constexpr int kLevelSize = 1024;
    static constexpr int kCategorySize = 512;
    static constexpr int kLanguageIconWidth = 256;
    static constexpr int kLanguageIconHeight = 192;
    static constexpr int kLogoWidth = 1024;
    static constexpr int kLogoHeight = 640;
    static constexpr int kIconSize = 256;
    static constexpr int kJpegQuality = 90;
    static constexpr int kAppIconSize = 256;
    static constexpr const char* kAppIconFile = "Images/Logo/AppIcon.png";

    // The game's resources: built-in level pictures, the tutorial picture, category pictures, language
    // icons, logos, interface icons and the application's icon.
    static std::vector<PictureJob> ForResources(const content::Model& model, int levelSize = kLevelSize);
    // The pack server's folder: per pack category "<folder>/<folder>_<n>.jpg", n the level's index.
    static std::vector<PictureJob> ForPacks(const content::Model& model, int levelSize = kLevelSize);

    // The application's icon at `size`, drawn from the first logo; nullopt when the tables have no logo.
    static std::optional<PictureJob> AppIcon(const content::Model& model, int size = kAppIconSize);

    // The built-in picture file of a category's level at an index, as the level screen asks for it
    // (Animals by the index itself, the tutorial level being 0; Sport and Food by the index + 1).
    static std::string BuiltInFile(std::u16string_view folder, std::size_t index);
    static constexpr const char* kTutorialFile = "Images/PackagesLevels/Folderfortutorial/catfortutorial.png";
};
