// Pictures: how one is drawn, where each goes, the incremental generation, and what the build made from
// the shipped content (built-in pictures, 700 pack pictures, category pictures, icons, logos).
#include <gtest/gtest.h>

#include <set>

#include "ContentTestSupport.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Resources.h"
#include "tools/content/CommandSupport.h"
#include "tools/content/ContactSheet.h"
#include "tools/content/ContentReader.h"
#include "tools/content/IconLibrary.h"
#include "tools/content/IconsCommand.h"
#include "tools/content/PictureGenerator.h"
#include "tools/content/PicturePlan.h"
#include "tools/content/PictureSource.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// The channels are plain ints, so a failed check prints numbers, and sums such as r + g may go
// beyond 255.
struct Pixel {
    int r, g, b, a;
};

Pixel At(const engine::Bitmap& bitmap, int x, int y) {
    // Four bytes per pixel, row after row from the top without padding: in a bitmap 128 wide, x 2
    // and y 1 give (128 + 2) * 4 = 520. The caller must keep x and y inside the bitmap.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)) * 4;
    return {bitmap.rgba[i], bitmap.rgba[i + 1], bitmap.rgba[i + 2], bitmap.rgba[i + 3]};
}

std::shared_ptr<engine::Bitmap> Decode(const fs::path& file) {
    const std::optional<std::vector<uint8_t>> bytes = engine::FileIo::ReadBytes(file);
    // An unreadable file gives null, so callers assert the result before they look at its size.
    if (!bytes) return nullptr;
    return engine::ImageCodec::Decode(*bytes, file.string());
}

const content::Model& ShippedModel() {
    // Read once, at the first call, and shared by the tests after it. A problem in the content is
    // therefore reported under whichever test asks first.
    static const content::Model model = [] {
        ContentProblems problems;
        content::Model m = ContentReader::Read(kSourceContent, problems);
        EXPECT_TRUE(problems.empty()) << Describe(problems);
        return m;
    }();
    return model;
}

TEST(PictureRendererTest, APictureIsOpaqueWithItsBackgroundAtTheCornersAndTheEmojiInTheMiddle) {
    IconLibrary icons;
    const std::string svg = icons.Svg("noto:red-apple").value();
    // The gradient has the same colour at both ends, so the expected corner colour does not depend
    // on where the gradient is sampled.
    const Background background{*Rgb::Parse("#204080"), *Rgb::Parse("#204080")};
    std::string error;
    const std::optional<engine::Bitmap> picture =
        PictureRenderer::RenderPicture(svg, background, 128, PictureStyle::Emoji, &error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 128);
    ASSERT_EQ(picture->height, 128);
    const Pixel corner = At(*picture, 1, 1);
    EXPECT_EQ(corner.a, 255);
    EXPECT_NEAR(corner.r, 0x20, 6);
    EXPECT_NEAR(corner.b, 0x80, 6);
    // The background has red 32 and blue 128, so a card drawn without its apple would fail both
    // checks.
    const Pixel middle = At(*picture, 64, 70);
    EXPECT_GT(middle.r, 150) << "the red apple";
    EXPECT_LT(middle.b, 100);
}

TEST(PictureRendererTest, ALanguageIconIsClearOutsideItsRoundedCorners) {
    IconLibrary icons;
    std::string error;
    const std::optional<engine::Bitmap> icon =
        PictureRenderer::RenderIcon(icons.Svg("flag:fr-4x3").value(), 64, 48, 0.16, &error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(At(*icon, 0, 0).a, 0);
    EXPECT_EQ(At(*icon, 32, 24).a, 255);
    // The points at x 5 and x 58 lie in the outer thirds of a flag 64 wide, so a mirrored or badly
    // cropped flag would show the wrong colour.
    EXPECT_GT(At(*icon, 5, 24).b, 100) << "blue on the left";
    EXPECT_GT(At(*icon, 58, 24).r, 180) << "red on the right";
}

TEST(PictureRendererTest, TheAppIconIsTheLogosCardClearAtItsCornersWithThePictureInTheMiddle) {
    IconLibrary icons;
    const Background background{*Rgb::Parse("#5B7CFA"), *Rgb::Parse("#5B7CFA")};
    std::string error;
    const std::optional<engine::Bitmap> icon =
        PictureRenderer::RenderAppIcon(icons.Svg("noto:red-apple").value(), background, 64, &error);
    ASSERT_TRUE(icon) << error;
    ASSERT_EQ(icon->width, 64);
    ASSERT_EQ(icon->height, 64);
    EXPECT_EQ(At(*icon, 0, 0).a, 0) << "rounded corners";
    // A point at the top centre, above the picture: it shows the card itself, whose flat colour
    // has red 91 and blue 250.
    const Pixel card = At(*icon, 32, 4);
    EXPECT_EQ(card.a, 255);
    EXPECT_GT(card.b, card.r) << "the logo's blue";
    EXPECT_GT(At(*icon, 32, 36).r, 150) << "the red apple";
}

TEST(PictureRendererTest, BrokenSvgIsAnErrorNotACrash) {
    std::string error;
    // The text stops inside its first tag. The call has to return nothing and fill in the error.
    EXPECT_FALSE(PictureRenderer::RenderPicture("<svg", {}, 32, PictureStyle::Emoji, &error));
    EXPECT_NE(error.find("SVG"), std::string::npos);
}

TEST(PictureSourceTest, ACellIsOneIconOrAScene) {
    // The expected result of one cell: the icon ids in the order they are written, and the
    // backdrop named after the @.
    struct Case {
        const char* cell;
        std::vector<std::string> parts;
        std::string backdrop;
    };
    const Case good[] = {
        {"noto:dog-face", {"noto:dog-face"}, ""},
        {"flag:fr-4x3", {"flag:fr-4x3"}, ""},
        {"noto:dog@field", {"noto:dog"}, "field"},
        {"noto:dog+noto:bone", {"noto:dog", "noto:bone"}, ""},
        {"noto:violin+noto:trumpet+noto:drum@stage", {"noto:violin", "noto:trumpet", "noto:drum"}, "stage"},
    };
    for (const Case& c : good) {
        std::string error;
        const std::optional<PictureSource> source = PictureSource::Parse(c.cell, &error);
        ASSERT_TRUE(source) << c.cell << ": " << error;
        EXPECT_EQ(source->parts, c.parts) << c.cell;
        EXPECT_EQ(source->backdrop, c.backdrop) << c.cell;
    }
    // These cells fix the limits of the form: three parts at most, one backdrop and only a known
    // one, no empty part, and a flag only by itself, neither in a scene nor on a backdrop.
    for (const char* bad : {"dog", "noto:dog+", "+noto:dog", "noto:dog@", "noto:dog@moon", "noto:dog@stage@night",
                            "noto:a+noto:b+noto:c+noto:d", "flag:fr-4x3@field", "noto:dog+flag:fr-4x3", "noto:dog++noto:bone"})
        EXPECT_FALSE(PictureSource::Parse(bad)) << bad;
}

// Noto drawings reuse gradient ids ("svgIDa"): in a scene each part must keep its own, or one part is
// painted with another's gradients.
TEST(PictureSourceTest, ASceneIsDrawnWithItsBackdropAndEachPartInItsOwnColours) {
    IconLibrary icons;
    std::string error;
    const std::optional<std::string> svg =
        PictureSource::Svg("noto:crystal-ball+noto:globe-showing-americas@night", icons, &error);
    ASSERT_TRUE(svg) << error;
    // The ids of each part get a prefix with the part's number, counted from 0, and the references
    // inside url() must change with them.
    EXPECT_NE(svg->find("url(#part0-"), std::string::npos);
    EXPECT_NE(svg->find("url(#part1-"), std::string::npos);
    EXPECT_EQ(svg->find("url(#SVG"), std::string::npos) << "a gradient reference kept its shared id";

    // With a white card, any dark colour found below must come from the backdrop.
    const Background background{*Rgb::Parse("#ffffff"), *Rgb::Parse("#ffffff")};
    const std::optional<engine::Bitmap> picture =
        PictureRenderer::RenderPicture(*svg, background, 256, PictureStyle::Emoji, &error);
    ASSERT_TRUE(picture) << error;
    // The night backdrop fills the card: dark blue near its top left corner.
    const Pixel sky = At(*picture, 256 * 15 / 100, 256 * 30 / 100);
    // The sampled point is 38, 76 in the picture of 256. Bare card would give a red of 255 here.
    EXPECT_LT(sky.r, 60);
    EXPECT_GT(sky.b, sky.r);
    // The globe stands small in front, at the bottom right, painted over the sky.
    const Pixel globe = At(*picture, 256 * 76 / 100, 256 * 76 / 100);
    // The point is 194, 194. Red and green together must exceed those of the sky by more than 100,
    // so sky showing through where the globe belongs would fail.
    EXPECT_GT(globe.r + globe.g, sky.r + sky.g + 100) << globe.r << "," << globe.g << "," << globe.b;

    // One missing part fails the whole scene, even though the first part exists, and the error
    // names the missing one.
    EXPECT_FALSE(PictureSource::Svg("noto:crystal-ball+noto:no-such-picture", icons, &error));
    EXPECT_NE(error.find("no-such-picture"), std::string::npos) << error;
}

TEST(PicturePlanTest, LevelPicturesAreNumberedAsTheLevelScreenAsksForThem) {
    // The second argument is the level's index in its category. In Animals index 0 is the
    // tutorial, so the index is already the number: 1 gives animals_1. Other folders have no such
    // level and add one: Sport 0 gives sport_1 and Food 99 gives food_100.
    EXPECT_EQ(PicturePlan::BuiltInFile(u"Animals", 1), "Images/PackagesLevels/Animals/animals_1.png");
    EXPECT_EQ(PicturePlan::BuiltInFile(u"Animals", 100), "Images/PackagesLevels/Animals/animals_100.png");
    EXPECT_EQ(PicturePlan::BuiltInFile(u"Sport", 0), "Images/PackagesLevels/Sport/sport_1.png");
    EXPECT_EQ(PicturePlan::BuiltInFile(u"Food", 99), "Images/PackagesLevels/Food/food_100.png");

    const content::Model& model = ShippedModel();
    const std::vector<PictureJob> packs = PicturePlan::ForPacks(model);
    // Seven categories come as packs, with 100 levels each.
    ASSERT_EQ(packs.size(), 700u);
    std::set<std::string> files;
    for (const PictureJob& job : packs) {
        EXPECT_TRUE(job.jpeg);
        EXPECT_GE(job.width, 768);
        files.insert(job.file);
    }
    // A set drops duplicates, so 700 entries prove that no two jobs write to the same file.
    EXPECT_EQ(files.size(), 700u);
    // Pack files are numbered from 0, unlike the built-in ones, so the last of a hundred is 99.
    EXPECT_TRUE(files.contains("Nature/Nature_0.jpg"));
    EXPECT_TRUE(files.contains("Flags/Flags_99.jpg"));
    EXPECT_FALSE(files.contains("Flags/Flags_100.jpg"));

    // The pack picture n is the category's level n.
    for (const content::Category& category : model.categories) {
        if (category.folder != u"Movies") continue;
        for (const PictureJob& job : packs)
            if (job.file == "Movies/Movies_7.jpg") {
                // A category holds indices into the model's common list of levels, so two lookups
                // are needed: the eighth level of Movies first, then its picture.
                EXPECT_EQ(job.picture, model.levels[category.levels[7]].picture);
            }
    }

    size_t levelPictures = 0;
    bool tutorial = false;
    for (const PictureJob& job : PicturePlan::ForResources(model)) {
        // The resource plan also has jobs of other kinds, which must stay out of the count.
        if (job.kind != PictureJob::Kind::Level) continue;
        ++levelPictures;
        if (job.file == PicturePlan::kTutorialFile) {
            tutorial = true;
            EXPECT_EQ(job.picture, model.levels[model.categories[0].levels[0]].picture);
        }
    }
    // Animals gives 101 pictures, Sport and Food 100 each, and the second tutorial file one more:
    // 101 + 200 + 1 = 302.
    EXPECT_EQ(levelPictures, 302u);  // with the tutorial level's picture under both its names
    EXPECT_TRUE(tutorial);
}

TEST(PictureGeneratorTest, UnchangedPicturesAreKeptChangedOnesRedrawnAndDroppedOnesRemoved) {
    engine::test::TempDir dir;
    IconLibrary icons;
    PictureJob apple;
    apple.file = "Images/One/apple.png";
    apple.picture = "noto:red-apple";
    apple.background = {*Rgb::Parse("#ffffff"), *Rgb::Parse("#ffeedd")};
    apple.width = apple.height = 64;
    // Starts as a copy of the first job, so size and background are shared. The other root sends
    // its file to the packs folder instead of the resources.
    PictureJob flag = apple;
    flag.root = PictureJob::Root::Packs;
    flag.file = "Flags/Flags_0.jpg";
    flag.picture = "flag:fr-4x3";
    flag.style = PictureStyle::Flag;
    flag.jpeg = true;
    const PictureGenerator::Folders folders{dir / "res", dir / "packs"};

    PictureGenerator::Result run = PictureGenerator::Run({apple, flag}, folders, icons, 2);
    ASSERT_TRUE(run.Ok()) << Describe(run.problems);
    EXPECT_EQ(run.made, 2u);
    ASSERT_TRUE(Decode(dir / "res/Images/One/apple.png"));
    const auto jpeg = engine::FileIo::ReadBytes(dir / "packs/Flags/Flags_0.jpg");
    ASSERT_TRUE(jpeg);
    // A JPEG file begins with the bytes FF D8, so the content is checked and not just the file
    // extension.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);

    // The same jobs again: nothing may be drawn, and both files count as kept.
    run = PictureGenerator::Run({apple, flag}, folders, icons, 2);
    EXPECT_EQ(run.made, 0u);
    EXPECT_EQ(run.kept, 2u);

    // Only the end colour of the gradient changes while the file and picture id stay the same, so
    // the test for changes has to cover the colours too.
    apple.background.to = *Rgb::Parse("#000000");
    // The flag is no longer in the list, so its file is deleted. A run therefore needs the
    // complete list of jobs: passing only some of them removes the pictures of the others.
    run = PictureGenerator::Run({apple}, folders, icons, 2);
    EXPECT_EQ(run.made, 1u);
    EXPECT_EQ(run.removed, 1u);
    EXPECT_FALSE(fs::exists(dir / "packs/Flags/Flags_0.jpg"));

    // The job itself is unchanged, so the generator must also look whether the file is still on
    // disk.
    fs::remove(dir / "res/Images/One/apple.png");
    run = PictureGenerator::Run({apple}, folders, icons, 2);
    EXPECT_EQ(run.made, 1u) << "a deleted file is drawn again";
}

TEST(PictureGeneratorTest, AMissingPictureIsAProblemAtItsCell) {
    engine::test::TempDir dir;
    IconLibrary icons;
    PictureJob job;
    job.file = "Images/x.png";
    job.picture = "noto:no-such-picture";
    // The job carries the table cell it came from, so that a failed drawing can be reported there.
    // Column 1 is Picture, counted from 0.
    job.sourceFile = kLevels;
    job.sourceRow = 7;
    job.sourceColumn = 1;
    job.width = job.height = 32;
    // The job keeps the default root, which is the resources folder, so the packs folder can stay
    // empty.
    const PictureGenerator::Result run = PictureGenerator::Run({job}, {dir / "res", {}}, icons, 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_TRUE(Has(run.problems, kLevels, 7, 1, "has no icon")) << Describe(run.problems);
}

TEST(GeneratedPicturesTest, TheBuildMadeEveryBuiltInPictureLargeEnoughForAPhone) {
    // The tutorial picture is needed under two names: its own file, and the one that index 0 of
    // Animals gives.
    ASSERT_TRUE(fs::exists(kGenerated / PicturePlan::kTutorialFile));
    EXPECT_TRUE(fs::exists(kGenerated / PicturePlan::BuiltInFile(u"Animals", 0)));
    // Here n is the number in the file name. Animals takes it as the index, while Sport and Food
    // start at index 0, so all three are checked from 1 to 100.
    for (int n = 1; n <= 100; ++n) {
        EXPECT_TRUE(fs::exists(kGenerated / PicturePlan::BuiltInFile(u"Animals", static_cast<size_t>(n)))) << n;
        EXPECT_TRUE(fs::exists(kGenerated / PicturePlan::BuiltInFile(u"Sport", static_cast<size_t>(n - 1)))) << n;
        EXPECT_TRUE(fs::exists(kGenerated / PicturePlan::BuiltInFile(u"Food", static_cast<size_t>(n - 1)))) << n;
    }
    const auto sample = Decode(kGenerated / "Images/PackagesLevels/Sport/sport_1.png");
    ASSERT_TRUE(sample);
    EXPECT_GE(sample->width, 768);
    EXPECT_EQ(sample->width, sample->height);

    // Category pictures are named after the Russian names of the categories, so renaming a
    // category also renames its file.
    for (const char* name : {"Животные", "Спорт", "Еда", "Природа", "Города", "Литература", "Личности", "Музыка",
                             "Флаги", "Фильмы"})
        EXPECT_TRUE(fs::exists(kGenerated / "Images/Categories" / (std::string(name) + ".png"))) << name;
    for (const char* name : {"English", "Russian", "German", "French", "Spanish"})
        EXPECT_TRUE(fs::exists(kGenerated / "Images/LanguagesIcons" / (std::string(name) + ".png"))) << name;
    for (const char* name : {"LogoLocal_0", "LogoLocal_1"})
        EXPECT_TRUE(fs::exists(kGenerated / "Images/Logo" / (std::string(name) + ".png"))) << name;
}

TEST(GeneratedPicturesTest, TheAppIconIsDrawnForTheWindowAndAtEveryThemeSize) {
    const auto window = Decode(kGenerated / PicturePlan::kAppIconFile);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, PicturePlan::kAppIconSize);
    // The theme folder comes in as a macro and lies apart from the generated resources. A size of
    // 48, for example, would be looked for in 48x48/apps.
    const fs::path theme = fs::path(LUMIVEX_ICON_THEME_DIR);
    for (const int size : IconsCommand::kSizes) {
        const std::string side = std::to_string(size);
        const auto icon = Decode(theme / (side + "x" + side) / "apps" / "lumivex.png");
        ASSERT_TRUE(icon) << size;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
    }
}

TEST(GeneratedPicturesTest, TheGameFindsThemByTheirResourceNames) {
    engine::Log::SetEcho(false);
    // Forgets the resource folders in use so far, so the lookup does not depend on what earlier
    // tests set up.
    engine::Resources::ResetFolders();
    // The names are given as the game asks for them, without the .png ending or the generated
    // folder; finding the file is left to the lookup.
    for (const char* path : {"Images/PackagesLevels/Folderfortutorial/catfortutorial",
                             "Images/PackagesLevels/Animals/animals_100", "Images/PackagesLevels/Food/food_1",
                             "Images/Categories/Животные", "Images/LanguagesIcons/Russian", "Images/Logo/LogoLocal_0",
                             "Images/Icons/music", "Images/Icons/sound"})
        EXPECT_TRUE(engine::Resources::LoadImage(path)) << path;
    engine::Log::SetEcho(true);
}

TEST(GeneratedPicturesTest, ThePackFolderHoldsSevenHundredNumberedJpegs) {
    size_t count = 0;
    for (const char* folder : {"Nature", "Cities", "Literature", "Personality", "Music", "Flags", "Movies"}) {
        size_t inFolder = 0;
        // The iterator throws if the folder is missing, which googletest reports as a failure of
        // this test.
        for (const auto& entry : fs::directory_iterator(kPacks / folder)) {
            if (entry.path().extension() != ".jpg") continue;
            ++inFolder;
        }
        // A count of exactly 100, together with the names 0 to 99 checked below, leaves no room
        // for a stray JPEG under another name.
        EXPECT_EQ(inFolder, 100u) << folder;
        for (int n = 0; n < 100; ++n)
            EXPECT_TRUE(fs::exists(kPacks / folder / (std::string(folder) + "_" + std::to_string(n) + ".jpg")))
                << folder << " " << n;
        count += inFolder;
    }
    EXPECT_EQ(count, 700u);
    const auto sample = Decode(kPacks / "Flags/Flags_0.jpg");
    ASSERT_TRUE(sample);
    EXPECT_GE(sample->width, 768);
}

TEST(ContactSheetTest, EachCategoryGetsASheetWithARowOfCellsPerTenLevels) {
    engine::test::TempDir dir;
    IconLibrary icons;
    content::Model model;
    // The model is put together by hand without the reader, so it holds only what a sheet is drawn
    // from.
    model.levelLanguages = {LanguageId::Russian, LanguageId::English};
    content::Category category;
    category.id = 3;
    category.folder = u"Nature";
    category.names = {{LanguageId::Russian, u"Природа", 2}};
    // Twelve levels are the point of the test: with ten cells to a row they fill one row and leave
    // two for a second.
    for (size_t i = 0; i < 12; ++i) {
        // The pictures alternate between cloud and sun. The number at the end of each word is its
        // table column counted from 0: 2 for Russian and 3 for English.
        model.levels.push_back({i + 1, u"Nature", i % 2 ? "noto:sun" : "noto:cloud",
                                {{LanguageId::Russian, u"Солнце", 2}, {LanguageId::English, u"Sun", 3}}});
        category.levels.push_back(i);
    }
    model.categories.push_back(category);
    const ContactSheet::Result result = ContactSheet::Run(model, icons, dir.path(), 2);
    ASSERT_TRUE(result.problems.empty()) << Describe(result.problems);
    EXPECT_EQ(result.sheets, 1u);
    // The sheet takes its name from the category's id and folder, so id 3 and Nature give
    // 3_Nature.png.
    const auto sheet = Decode(dir / "3_Nature.png");
    ASSERT_TRUE(sheet);
    // The sheet must be wider than its thumbnails laid side by side, so there has to be some space
    // besides them.
    EXPECT_GT(sheet->width, ContactSheet::kColumns * ContactSheet::kThumbnail);
    // More than two thumbnails high: a sheet with a single row, which would have lost levels 11
    // and 12, is too low to pass.
    EXPECT_GT(sheet->height, 2 * ContactSheet::kThumbnail);
}

} // namespace
