// The localised text, image and sound components on live engine objects, driven frame by frame.
#include <string>
#include <vector>

#include "LocalizationTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/localization/ImageLocalization.h"
#include "game/localization/SoundLocalization.h"
#include "game/localization/TextLocalization.h"

using loc_test::U8;

namespace {

// Blue differs from the red of the marker texts, so a check can tell a colour that was left alone
// from one that was set.
constexpr engine::Color kBlue{0.f, 0.f, 1.f, 1.f};
constexpr double kFrame = 1.0 / 60.0;

class ComponentsTest : public loc_test::LocalizationFixture {
protected:
    void SetUp() override {
        // The base must run first: it resets the state and points the resources at the temporary
        // folder. The tables are written next and the manager is created last, so that its start
        // language, English from the device override, finds its table.
        LocalizationFixture::SetUp();
        // The doubled backslash puts a backslash and the letter n into the file, not a line feed,
        // so two_lines stays one table row and is broken only when shown.
        WriteResource("Localization/English.csv",
                      "Key,English\n"
                      "play,Play\n"
                      "get_category_for_coins_message,Unlock {1} for {0} coins ({0})\n"
                      "two_lines,First\\nSecond\n");
        // The Russian table has no two_lines row and its coins message uses {0} once, so tests
        // that switch to Russian should keep to the keys present here.
        WriteResource("Localization/Russian.csv",
                      "Key,Russian\n"
                      "play,Играть\n"
                      "get_category_for_coins_message,Открыть за {0} монет\n");
        WritePicture("Localization/Images/Russian/flag.png", 30);
        CreateManager();
    }

    struct Label {
        engine::Text* text = nullptr;
        TextLocalization* localization = nullptr;
    };
    // A text widget in blue with a localisation component, not yet started.
    Label MakeLabel(std::u16string key, bool useDefaultLanguage = false) {
        auto* object = engine::GameObject::Create("Label");
        Label label{object->AddComponent<engine::Text>(u"placeholder"), nullptr};
        label.text->SetColor(kBlue);
        label.localization = object->AddComponent<TextLocalization>();
        // Set before the key, because setting the key shows the text at once and may already
        // colour a marker red.
        label.localization->UseDefaultLanguage = useDefaultLanguage;
        label.localization->Key(std::move(key));
        return label;
    }
    // The image widget goes onto the object before the localisation component that works on it.
    // The widget comes back through the out parameter, the component as the result; a null sprite
    // gives a widget without a picture.
    ImageLocalization* MakePicture(std::shared_ptr<engine::Sprite> sprite, engine::Image** image) {
        auto* object = engine::GameObject::Create("Picture");
        *image = object->AddComponent<engine::Image>(std::move(sprite));
        return object->AddComponent<ImageLocalization>();
    }
    // The notification is shared by the whole class of managers, so this count covers the
    // components of the whole test and shows both missed removals and double registrations.
    static size_t Handlers() { return LocalizationManager::OnChangeLocalization.Count(); }
};

// A bare component without a game object is enough here, as the replacement needs nothing but the
// parameter list and the text.
TEST(TextLocalizationParams, ReplaceParamsFillsNumberedSlotsInOrder) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> params;
        std::u16string expected;
    };
    // Parameter i replaces each "{i}" in one step, from 0 upwards. With {"a", "b"}, "{10} {1}"
    // becomes "{10} b": "{1}" does not match inside "{10}", because a 0 stands where the closing
    // brace would have to be. Slots without a parameter are left as they are.
    const std::vector<Case> cases{
        {u"Unlock for {0} coins", {u"100"}, u"Unlock for 100 coins"},
        {u"{0}+{0}, {1} stays", {u"100"}, u"100+100, {1} stays"},
        {u"{0} and {1}", {}, u"{0} and {1}"},
        {u"{1}{0}", {u"a", u"b"}, u"ba"},
        // Steps run on the growing result: a value holding "{1}" is filled by the next step.
        {u"{0}", {u"<{1}>", u"x"}, u"<x>"},
        // ... but a value holding its own slot is not filled again.
        {u"{0}!", {u"{0}{0}"}, u"{0}{0}!"},
        {u"{10} {1}", {u"a", u"b"}, u"{10} b"},
        {u"", {u"a"}, u""},
    };
    TextLocalization component;
    for (const Case& c : cases) {
        // The component is reused for the whole table, so the list is replaced for each case, also
        // by an empty one.
        component.ParamsForReplace = c.params;
        EXPECT_EQ(U8(component.ReplaceParams(c.text)), U8(c.expected)) << U8(c.text);
    }
}

TEST(TextLocalizationParams, ParceTextTurnsBackslashNIntoALineFeed) {
    EXPECT_EQ(TextLocalization::ParceText(u"a\\nb\\n"), u"a\nb\n");
    // The input holds two backslashes and an n. The second backslash pairs with the n and becomes
    // the line feed, while the first stays, so a doubled backslash is no escape here.
    EXPECT_EQ(TextLocalization::ParceText(u"a\\\\nb"), u"a\\\nb");
    EXPECT_EQ(TextLocalization::ParceText(u"no break \\t\\"), u"no break \\t\\");
    EXPECT_EQ(TextLocalization::ParceText(u""), u"");
}

TEST_F(ComponentsTest, TextShowsFromItsFirstFrameWithParametersAndLineBreaks) {
    Label coins = MakeLabel(u"get_category_for_coins_message");
    // Set after MakeLabel has already shown the text without parameters; the first frame shows it
    // again with them. One parameter fills both {0} slots and leaves {1} standing.
    coins.localization->ParamsForReplace = {u"100"};
    Label lines = MakeLabel(u"two_lines");
    engine.Tick(kFrame);

    EXPECT_EQ(U8(coins.text->text()), "Unlock {1} for 100 coins (100)");
    EXPECT_EQ(U8(lines.text->text()), "First\nSecond");
    EXPECT_EQ(coins.text->color(), kBlue);
    EXPECT_EQ(lines.localization->UiText.get(), lines.text);
}

// The third label asks for the default colour, so it shows the same marker as the first but stays
// blue.
TEST_F(ComponentsTest, MarkerTextsTurnRedAndStayRedUnlessTheDefaultColourIsAsked) {
    Label missing = MakeLabel(u"nope");
    Label empty = MakeLabel(u"");
    Label keepsColour = MakeLabel(u"nope", true);
    engine.Tick(kFrame);

    EXPECT_EQ(U8(missing.text->text()), "[ERROR KEY nope]");
    EXPECT_EQ(missing.text->color(), engine::Color::Red());
    EXPECT_EQ(U8(empty.text->text()), "[EMPTY]");
    EXPECT_EQ(empty.text->color(), engine::Color::Red());
    EXPECT_EQ(U8(keepsColour.text->text()), "[ERROR KEY nope]");
    EXPECT_EQ(keepsColour.text->color(), kBlue);

    // A good key replaces the marker text but does not give the old colour back: the component
    // turns the text red and leaves it so.
    missing.localization->Key(u"play");
    EXPECT_EQ(U8(missing.text->text()), "Play");
    EXPECT_EQ(missing.text->color(), engine::Color::Red());
}

TEST_F(ComponentsTest, ATableTextThatLooksLikeAnotherKeysMarkerIsNoMarker) {
    WriteResource("Localization/English.csv", "Key,English\nodd,[ERROR KEY other]\n");
    // The table was rewritten after the manager had loaded it, so the language is set again to
    // read the new file.
    LocalizationManager::Localization(u"English");
    Label odd = MakeLabel(u"odd");
    engine.Tick(kFrame);
    EXPECT_EQ(U8(odd.text->text()), "[ERROR KEY other]");
    // The marker for this key would read "[ERROR KEY odd]". The table text names another key, so
    // it counts as ordinary text and keeps its colour.
    EXPECT_EQ(odd.text->color(), kBlue);
}

TEST_F(ComponentsTest, SettingTheKeyShowsAtOnceEvenBeforeTheFirstFrame) {
    Label label = MakeLabel(u"play");
    EXPECT_EQ(U8(label.text->text()), "Play");
    label.localization->Key(u"two_lines");
    EXPECT_EQ(U8(label.text->text()), "First\nSecond");
    EXPECT_EQ(U8(label.localization->Key()), "two_lines");
}

TEST_F(ComponentsTest, ALanguageChangeRefreshesEveryLiveComponentOnce) {
    Label a = MakeLabel(u"play");
    Label b = MakeLabel(u"get_category_for_coins_message");
    b.localization->ParamsForReplace = {u"30"};
    engine::Image* image = nullptr;
    // The component keeps the last part of the sprite's name, "flag" out of "Images/Flags/flag",
    // and looks for a picture of that name in the folder of the current language.
    ImageLocalization* picture = MakePicture(std::make_shared<engine::Sprite>("Images/Flags/flag", engine::Vec2{4, 4}),
                                             &image);
    engine.Tick(kFrame);
    EXPECT_EQ(U8(picture->Name()), "flag");
    EXPECT_EQ(image->sprite()->name(), "Images/Flags/flag"); // no English picture: kept
    // One handler each; calling Initialize again (an editing tool might) does not add a second.
    a.localization->Initialize();
    // Two labels and one picture make three; a second registration by Initialize would make it
    // four, and the label would then be refreshed twice per change.
    EXPECT_EQ(Handlers(), 3u);

    LocalizationManager::Localization(u"Russian");

    EXPECT_EQ(U8(a.text->text()), "Играть");
    EXPECT_EQ(U8(b.text->text()), "Открыть за 30 монет");
    EXPECT_EQ(image->sprite()->name(), "Localization/Images/Russian/flag");
    // 30 is the red value SetUp gave the Russian flag, so the pixels come from that file and not
    // just the name.
    EXPECT_EQ(image->sprite()->bitmap()->rgba[0], 30);

    // Back to English: no English picture, so the Russian one stays.
    LocalizationManager::Localization(u"English");
    EXPECT_EQ(U8(a.text->text()), "Play");
    EXPECT_EQ(image->sprite()->name(), "Localization/Images/Russian/flag");
}

// The name is taken from the sprite present at the start. Without one it stays empty, and the
// change to Russian neither picks up the flag that exists there nor logs an error.
TEST_F(ComponentsTest, AnImageWithoutAPictureAtStartStaysWithoutOne) {
    engine::Image* image = nullptr;
    ImageLocalization* picture = MakePicture(nullptr, &image);
    engine.Tick(kFrame);
    LocalizationManager::Localization(u"Russian");
    EXPECT_TRUE(picture->Name().empty());
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ComponentsTest, DestroyedComponentsLeaveTheNotification) {
    Label kept = MakeLabel(u"play");
    Label gone = MakeLabel(u"play");
    engine::Image* image = nullptr;
    ImageLocalization* picture = MakePicture(std::make_shared<engine::Sprite>("flag", engine::Vec2{1, 1}), &image);
    auto* sound = engine::GameObject::Create("Sound")->AddComponent<SoundLocalization>();
    engine.Tick(kFrame);
    // Two labels, one picture and one sound component.
    EXPECT_EQ(Handlers(), 4u);

    engine::Object::Destroy(gone.localization->gameObject());
    // Here only the component is destroyed and its object lives on, while the label above goes
    // together with its object. Both ways must take the handler out, leaving the one of the kept
    // label.
    engine::Object::Destroy(picture);
    engine::Object::Destroy(sound);
    engine.Tick(kFrame);
    EXPECT_EQ(Handlers(), 1u);
    LocalizationManager::Localization(u"Russian");
    EXPECT_EQ(U8(kept.text->text()), "Играть");
}

TEST_F(ComponentsTest, ASoundComponentLeavesEvenWhenTheManagerObjectWentFirst) {
    auto* sound = engine::GameObject::Create("Sound")->AddComponent<SoundLocalization>();
    engine.Tick(kFrame);
    EXPECT_EQ(Handlers(), 1u);
    // The manager goes a frame before the sound component, so the component has to leave the
    // notification with no manager instance to ask.
    engine::Object::Destroy(LocalizationManager::I()->gameObject());
    engine.Tick(kFrame);
    ASSERT_EQ(LocalizationManager::I(), nullptr);
    engine::Object::Destroy(sound);
    engine.Tick(kFrame);
    EXPECT_EQ(Handlers(), 0u);
    EXPECT_EQ(LocalizationManager::I(), nullptr); // the check created no manager
    // Only the component was destroyed, so its object "Sound" is still a root. A manager created
    // on the way would show up as a second one.
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0]->name(), "Sound");
}

TEST_F(ComponentsTest, WithoutAManagerObjectAnImageKeepsItsPicture) {
    engine::Object::Destroy(LocalizationManager::I()->gameObject());
    engine.Tick(kFrame);
    // The language can be changed without a manager object. A Russian flag does exist, so the
    // picture kept below is due to the absent manager and not to an absent file.
    LocalizationManager::Localization(u"Russian");
    engine::Image* image = nullptr;
    MakePicture(std::make_shared<engine::Sprite>("flag", engine::Vec2{1, 1}), &image);
    engine.Tick(kFrame);
    EXPECT_EQ(image->sprite()->name(), "flag");
    // The single root is the picture's object; starting the component brought no manager into
    // being.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(ComponentsTest, AnObjectWithoutATextWidgetShowsNothingQuietly) {
    auto* object = engine::GameObject::Create("Bare");
    auto* localization = object->AddComponent<TextLocalization>();
    localization->Key(u"nope");
    engine.Tick(kFrame);
    EXPECT_FALSE(localization->IsHasOutputHelper());
    // The key has no row in Russian either, so this repeats the lookup failure on a language
    // change, again with no widget and no error line.
    LocalizationManager::Localization(u"Russian");
    object->AddComponent<engine::Text>();
    // The widget is looked for again at each question, so one added after the first frame is
    // found.
    EXPECT_TRUE(localization->IsHasOutputHelper());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ComponentsTest, AComponentThatNeverWokeIsSafeAfterItsObjectIsGone) {
    auto* object = engine::GameObject::Create("Hidden");
    object->SetActive(false);
    object->AddComponent<engine::Text>();
    auto* text = object->AddComponent<TextLocalization>();
    auto* picture = object->AddComponent<ImageLocalization>();
    text->Initialize(); // by hand: the object never became active, so no OnDestroy will follow
    picture->Initialize();
    engine::Object::Destroy(object);
    engine.Tick(kFrame);
    LocalizationManager::Localization(u"Russian"); // must not reach the destroyed components
    // There is no value to compare. The test passes when the notification above runs through
    // without touching the destroyed components.
    SUCCEED();
}

// A scene change destroys the labels of the old scene and builds new ones; the list holds only
// the live ones, and a language change after it reaches each new label once.
TEST_F(ComponentsTest, ScenesComeAndGoWithoutLeavingHandlersBehind) {
    int builds = 0;
    std::vector<engine::Text*> texts;
    engine.RegisterScene("Labels", 0, [&] {
        ++builds;
        // The pointers of the previous build belong to widgets destroyed with their scene, so they
        // are dropped before new ones are collected.
        texts.clear();
        engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        for (int i = 0; i < 3; ++i) {
            auto* object = engine::GameObject::Create("Label" + std::to_string(i));
            texts.push_back(object->AddComponent<engine::Text>());
            object->AddComponent<TextLocalization>()->Key(u"play");
            object->AddComponent<SoundLocalization>();
        }
    });
    for (int load = 0; load < 3; ++load) {
        engine.LoadScene("Labels");
        engine.Tick(kFrame);
        engine.Tick(kFrame);
    }
    EXPECT_EQ(builds, 3);
    // Three objects with a text and a sound component each give six. If old scenes left their
    // handlers behind, three loads would give eighteen.
    EXPECT_EQ(Handlers(), 6u);
    LocalizationManager::Localization(u"Russian");
    for (engine::Text* text : texts) EXPECT_EQ(U8(text->text()), "Играть");
}

} // namespace
