// The automation mode in process, on a small scene made to show what the level scene lacks:
// siblings that share a name, widgets that are there but not drawn, a filled image, something
// that shows up while a script waits for it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "e2e/InProcessAutomation.h"

namespace {

// Taps per button object, by its name and place ("Button#2").
std::map<std::string, int>& Clicks() {
    // One map for the whole process, because the buttons' listeners and the tests both reach it
    // through this function. Counts would carry over from test to test if the fixture did not
    // clear them. Reading a counter that was never raised gives 0.
    static std::map<std::string, int> clicks;
    return clicks;
}

// Places an object relative to its parent's position and gives it no component, so a plain Widget
// draws nothing and handles no tap.
engine::GameObject* Widget(const char* name, engine::Transform* parent, engine::Vec2 at, engine::Vec2 size = {200.f, 200.f}) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform()->SetLocalPosition({at.x, at.y, 0.f});
    o->transform()->SetSize(size);
    return o;
}

// Adds an image to be hit and a button that counts. The image is returned so that a caller can
// fade it, switch it off or scale its transform afterwards.
engine::Image* Tappable(const char* name, engine::Transform* parent, engine::Vec2 at, const std::string& counter) {
    engine::GameObject* o = Widget(name, parent, at);
    auto* image = o->AddComponent<engine::Image>();
    // The name is captured by copy, since the string passed in may be a temporary that is gone by
    // the time of a tap.
    o->AddComponent<engine::Button>()->onClick.AddListener([counter] { ++Clicks()[counter]; });
    return image;
}

// Builds the scene the tests share. Apart from the same-named siblings, each object stands for one
// reason a tap is taken, refused or caught by something else. The order of creation matters for
// the paths and for what lies on top.
void BuildFixture() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::CanvasInput>();
    engine::Transform* c = canvas->transform();
    Tappable("Button", c, {-300.f, 700.f}, "Button#1");
    Tappable("Button", c, {300.f, 700.f}, "Button#2");
    engine::GameObject* row = Widget("Row", c, {0.f, 400.f}, {900.f, 200.f});
    // The cells stand at -300, 0 and 300 within the row. They share the name Cell, while their
    // counters are numbered from 1 like the places in the paths.
    for (int i = 0; i < 3; ++i) Tappable("Cell", row->transform(), {-300.f + 300.f * static_cast<float>(i), 0.f}, "Cell#" + std::to_string(i + 1));

    // Three ways for an existing button not to be drawn: no opacity, a disabled image, and a width
    // scaled to zero.
    Tappable("Faded", c, {-300.f, 100.f}, "Faded")->SetAlpha(0.f);
    Tappable("Switched", c, {0.f, 100.f}, "Switched")->SetEnabled(false);
    Tappable("Flat", c, {300.f, 100.f}, "Flat")->transform()->SetLocalScale({0.f, 1.f, 1.f});
    Widget("Blank", c, {-300.f, -150.f})->AddComponent<engine::Text>();
    // No graphic of its own, but a caption under it.
    engine::GameObject* labelled = Widget("Labelled", c, {0.f, -150.f});
    labelled->AddComponent<engine::Button>()->onClick.AddListener([] { ++Clicks()["Labelled"]; });
    // The caption is made a raycast target so that it can receive the tap, which then goes up to
    // the button on its parent.
    Widget("Caption", labelled->transform(), {0.f, 0.f})->AddComponent<engine::Text>(u"Go")->SetRaycastTarget(true);
    // Its centre at 800 lies beyond the canvas's right edge, while Edge below has its centre at
    // 500, inside it.
    Tappable("Far", c, {800.f, -150.f}, "Far");
    // Half off the canvas, its centre still on it.
    Tappable("Edge", c, {500.f, -400.f}, "Edge");
    // Cover is created after Covered at the same centre and is twice as wide and high, so it lies
    // on top of it. It has an image but no button.
    Tappable("Covered", c, {0.f, -650.f}, "Covered");
    Widget("Cover", c, {0.f, -650.f}, {400.f, 400.f})->AddComponent<engine::Image>();

    // Gives the tree unusual values to report: scale 2 by 1, a turn of 30 degrees, a quarter
    // filled and half opaque.
    engine::GameObject* bar = Widget("Bar", c, {-300.f, -850.f}, {300.f, 40.f});
    bar->transform()->SetLocalScale({2.f, 1.f, 1.f});
    bar->transform()->SetLocalRotationZ(30.f);
    auto* fill = bar->AddComponent<engine::Image>();
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillAmount(0.25f);
    fill->SetColor({1.f, 0.f, 0.f, 0.5f});
    // Starts inactive, both for the refused tap and for the wait that switches it on.
    Widget("Later", c, {300.f, -850.f})->SetActive(false);

    // Two roots of one name, as numbering must work without a parent too.
    engine::GameObject::Create("Overlay");
    engine::GameObject::Create("Overlay");
}

class AutomationFixture : public InProcessAutomation {
protected:
    // Runs for each test, so every one starts with all counters at zero.
    AutomationFixture() : InProcessAutomation("Fixture", BuildFixture) { Clicks().clear(); }

    // The tree's entries by path.
    std::map<std::string, rapidjson::Value> Tree(rapidjson::Document& answer) {
        answer = Ask("tree");
        std::map<std::string, rapidjson::Value> byPath;
        // The copies are made with the allocator of the caller's document, so that document must
        // outlive the map. Filling it again with a second call makes the entries of the earlier
        // map unusable.
        for (auto& o : answer["objects"].GetArray()) byPath[Text(o, "path")] = rapidjson::Value(o, answer.GetAllocator());
        return byPath;
    }

};

// The first of several siblings has the plain name and later ones a number from 2 up, so "[1]"
// does not appear in the tree. A tap on each path must reach the matching counter, which proves
// that the number picks the right object and not just one of that name.
TEST_F(AutomationFixture, SiblingsSharingANameGetTheirPlaceInThePath) {
    rapidjson::Document answer;
    const auto tree = Tree(answer);
    for (const char* path : {"Canvas/Button", "Canvas/Button[2]", "Canvas/Row/Cell", "Canvas/Row/Cell[2]",
                             "Canvas/Row/Cell[3]", "Overlay", "Overlay[2]"})
        EXPECT_TRUE(tree.count(path)) << path;
    EXPECT_FALSE(tree.count("Canvas/Button[1]"));

    struct Case {
        std::string path;
        std::string counter;
    };
    for (const Case& c : {Case{"Canvas/Button[2]", "Button#2"}, Case{"Canvas/Button", "Button#1"},
                          Case{"Canvas/Row/Cell[3]", "Cell#3"}}) {
        const auto tap = Ask("tap " + c.path);
        ASSERT_TRUE(Ok(tap)) << c.path << ": " << Text(tap, "error");
        EXPECT_EQ(Text(tap, "hit"), c.path);
        EXPECT_EQ(Text(tap, "handler"), c.path);
        EXPECT_EQ(Clicks()[c.counter], 1) << c.path;
    }
    // There are only two buttons, and places do not start at 0, so neither path finds an object.
    EXPECT_FALSE(Ok(Ask("tap Canvas/Button[3]")));
    EXPECT_FALSE(Ok(Ask("tap Canvas/Row/Cell[0]")));

    // Switching the first one off leaves the second one's path as it was.
    engine::GameObject::Find("Canvas/Button")->SetActive(false);
    const auto after = Tree(answer);
    // An inactive object drops out of the tree, yet a tap on its path still finds it and says why
    // it is refused. It also keeps its place among the siblings, so the second button does not
    // move up to the plain path.
    EXPECT_FALSE(after.count("Canvas/Button"));
    EXPECT_TRUE(after.count("Canvas/Button[2]"));
    EXPECT_NE(Text(Ask("tap Canvas/Button"), "error").find("is inactive"), std::string::npos);
    EXPECT_TRUE(Ok(Ask("tap Canvas/Button[2]")));
    // One tap from the loop above and one from just now.
    EXPECT_EQ(Clicks()["Button#2"], 2);
}

// Separates three outcomes. A refused tap names the path and the reason; a taken one reports the
// object hit and the object that handled it, which may be the parent; and a tap on something
// covered succeeds with the cover as its hit and no handler.
TEST_F(AutomationFixture, OnlyWhatIsDrawnAndOnTheCanvasCanBeTapped) {
    struct Case {
        std::string path;
        std::string refusal;  // empty: tapped
        std::string hit;
        std::string handler;
    };
    const std::vector<Case> cases = {
        {"Canvas/Faded", "is not drawn"},
        {"Canvas/Switched", "is not drawn"},
        {"Canvas/Flat", "is not drawn"},
        {"Canvas/Blank", "is not drawn"},
        {"Canvas/Later", "is inactive"},
        {"Canvas/Far", "outside the canvas"},
        {"Canvas/Labelled", "", "Canvas/Labelled/Caption", "Canvas/Labelled"},
        {"Canvas/Edge", "", "Canvas/Edge", "Canvas/Edge"},
        // The cover takes the tap and has no handler: nothing runs.
        {"Canvas/Covered", "", "Canvas/Cover", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto tap = Ask("tap " + c.path);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(Ok(tap));
            // The message must begin with the full path followed by a space, so a script can tell
            // which object was refused.
            EXPECT_TRUE(Text(tap, "error").starts_with(c.path + " ")) << Text(tap, "error");
            EXPECT_NE(Text(tap, "error").find(c.refusal), std::string::npos) << Text(tap, "error");
            continue;
        }
        ASSERT_TRUE(Ok(tap)) << Text(tap, "error");
        EXPECT_EQ(Text(tap, "hit"), c.hit);
        EXPECT_EQ(Text(tap, "handler"), c.handler);
        EXPECT_EQ(tap["handled"].GetBool(), !c.handler.empty());
    }
    EXPECT_EQ(Clicks()["Labelled"], 1);
    EXPECT_EQ(Clicks()["Edge"], 1);
    // Covered is in this list although its tap was accepted: the cover took it, so the button's
    // own listener must not have run.
    for (const char* refused : {"Faded", "Switched", "Flat", "Far", "Covered"}) EXPECT_EQ(Clicks()[refused], 0) << refused;
}

// Reads back what the scene set on Bar, Faded and the caption, and checks that fields which make
// no sense for an object are absent, not zero.
TEST_F(AutomationFixture, TheTreeShowsFillScaleRotationOpacityAndTextColour) {
    engine::GameObject::Find("Canvas/Labelled/Caption")->GetComponent<engine::Text>()->SetColor(engine::Color::Hex(0x3366CC));
    rapidjson::Document answer;
    const auto tree = Tree(answer);
    const auto& bar = tree.at("Canvas/Bar");
    // A quarter and a half are exact in binary, so these values survive the way from float through
    // JSON unchanged.
    EXPECT_DOUBLE_EQ(bar["fillAmount"].GetDouble(), 0.25);
    EXPECT_DOUBLE_EQ(bar["scaleX"].GetDouble(), 2.0);
    EXPECT_DOUBLE_EQ(bar["scaleY"].GetDouble(), 1.0);
    EXPECT_DOUBLE_EQ(bar["rotation"].GetDouble(), 30.0);
    EXPECT_DOUBLE_EQ(bar["alpha"].GetDouble(), 0.5);
    // Only a filled image has a fill amount; only a text has a colour of text.
    EXPECT_FALSE(tree.at("Canvas/Edge").HasMember("fillAmount"));
    EXPECT_FALSE(tree.at("Canvas/Edge").HasMember("textColor"));
    // The colour was given as six digits; the tree adds the opacity, FF for fully opaque.
    EXPECT_EQ(Text(tree.at("Canvas/Labelled/Caption"), "textColor"), "#3366CCFF");
    EXPECT_EQ(Text(tree.at("Canvas/Labelled/Caption"), "text"), "Go");
    // An object that is not drawn is still listed, with its opacity of 0.
    EXPECT_DOUBLE_EQ(tree.at("Canvas/Faded")["alpha"].GetDouble(), 0.0);
    // Row has no image or text, so there is no opacity to report.
    EXPECT_FALSE(tree.at("Canvas/Row").HasMember("alpha"));
}

// Each condition is false at first and made true from a frame hook while wait-for is running,
// which shows that the wait really advances the game. The last preference has a space in its
// value, so the timeout must be split off as the last word.
TEST_F(AutomationFixture, WaitForRunsTheGameUntilItsConditionComesTrue) {
    struct Case {
        std::string condition;
        std::function<void()> makeTrue;
    };
    const std::vector<Case> cases = {
        {"Canvas/Later", [] { engine::GameObject::Find("Canvas")->transform()->Find("Later")->gameObject()->SetActive(true); }},
        {"pref Ready=1", [] { engine::PlayerPrefs::SetInt("Ready", 1); }},
        {"pref Greeting=hello there", [] { engine::PlayerPrefs::SetString("Greeting", "hello there"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        const uint64_t start = runner.engine().frameCount();
        int frames = 0;
        const int hook = runner.engine().AddFrameHook([&](float) {
            // Acts once, in the tenth frame of the wait. The answer must then name frame start +
            // 10, so the condition has to be noticed in the same frame and not one later.
            if (++frames == 10) c.makeTrue();
        });
        const auto answer = Ask("wait-for " + c.condition + " 5");
        // The hook refers to frames and c, which end with this pass of the loop, so it must be
        // gone before then. It is removed ahead of the ASSERT because a failing one returns at
        // once.
        runner.engine().RemoveFrameHook(hook);
        ASSERT_TRUE(Ok(answer)) << Text(answer, "error");
        EXPECT_EQ(answer["frame"].GetUint64(), start + 10);
        EXPECT_GT(answer["seconds"].GetDouble(), 0.0);
        EXPECT_LT(answer["seconds"].GetDouble(), 5.0);
    }
}

} // namespace
