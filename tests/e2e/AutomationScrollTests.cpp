// The automation mode on a scrolling list: rows outside the viewport cannot be tapped, a drag
// scrolls the list as a finger would, and the tree shows where the content stands and a bar's size.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Json.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScrollView.h"
#include "e2e/InProcessAutomation.h"

namespace {

// Counts taps per row name for the whole process; the fixture's constructor empties it before each
// test.
std::map<std::string, int>& Taps() {
    static std::map<std::string, int> taps;
    return taps;
}

// A 600 x 600 list at the canvas centre, rows of 200 hanging from its top edge: rows 0 to 2 show.
void BuildList() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::CanvasInput>();
    canvas->transform()->SetSize({1080.f, 1920.f});
    engine::GameObject* list = engine::GameObject::Create("List", canvas->transform());
    list->transform()->SetSize({600.f, 600.f});
    list->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    auto* scroll = list->AddComponent<engine::ScrollView>();
    // Only vertical scrolling, and no gliding on after release, so the content stays where the
    // drag left it and its position can be checked.
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    engine::GameObject* content = engine::GameObject::Create("Content", list->transform());
    // With the pivot and both anchors at the top edge, position 0 puts the content's top on the
    // list's top. The width follows the list, and the height of 2000 is ten rows of 200.
    content->transform()->SetPivot({0.5f, 1.f});
    content->transform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->transform()->SetSizeDelta({0.f, 2000.f});
    content->transform()->SetAnchoredPosition({0.f, 0.f});
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Row" + std::to_string(i);
        engine::GameObject* row = engine::GameObject::Create(name, content->transform());
        row->transform()->SetSize({600.f, 180.f});
        // Positions count down from the content's top edge: row 0 is centred at -100 and row 5 at
        // -1100. At 180 high, the rows leave gaps of 20.
        row->transform()->SetLocalPosition({0.f, -100.f - 200.f * static_cast<float>(i), 0.f});
        row->AddComponent<engine::Image>();
        row->AddComponent<engine::Button>()->onClick.AddListener([name] { ++Taps()[name]; });
    }
    scroll->SetContent(content->transform());

    engine::GameObject* bar = engine::GameObject::Create("Bar", canvas->transform());
    bar->transform()->SetSize({600.f, 40.f});
    bar->transform()->SetLocalPosition({0.f, -600.f, 0.f});
    bar->AddComponent<engine::Image>();
    engine::GameObject* handle = engine::GameObject::Create("Handle", bar->transform());
    handle->AddComponent<engine::Image>();
    auto* widget = bar->AddComponent<engine::Bar>();
    widget->SetHandleRect(handle->transform());
    widget->SetSize(0.4f);
}

class AutomationScrollTest : public InProcessAutomation {
protected:
    AutomationScrollTest() : InProcessAutomation("List", BuildList) { Taps().clear(); }
    // The pointer state is reached through static calls and not owned by this fixture, so it is
    // reset here for the next test.
    ~AutomationScrollTest() override { engine::PointerInput::CancelAll(); }
    // Asks for a new tree on each call, so it gives the value after the latest command. A missing
    // object or field fails the test and gives -1.
    double Field(const char* path, const char* key) {
        rapidjson::Document tree = Ask("tree");
        for (auto& o : tree["objects"].GetArray())
            if (Text(o, "path") == path && o.HasMember(key)) return o[key].GetDouble();
        ADD_FAILURE() << path << " has no " << key;
        return -1.0;
    }
};

// The list shows heights from 300 down to -300. Row 1 starts at 0 and can be tapped; row 5 is at
// 300 - 1100 = -800 and cannot. After scrolling by about 760, row 5 is near -40 and row 1 near
// 760, so the two have changed roles.
TEST_F(AutomationScrollTest, ARowOutsideTheViewportIsRefusedUntilADragBringsItIn) {
    EXPECT_TRUE(Ok(Ask("tap Canvas/List/Content/Row1")));
    const auto hidden = Ask("tap Canvas/List/Content/Row5");
    EXPECT_FALSE(Ok(hidden));
    EXPECT_NE(Text(hidden, "error").find("outside its scroll view"), std::string::npos) << Text(hidden, "error");
    EXPECT_DOUBLE_EQ(Field("Canvas/List", "contentY"), 0.0);

    // Up by 800 less the finger's slop: rows 4 to 6 show.
    const auto drag = Ask("drag 0 -200 0 600 0.5");
    ASSERT_TRUE(Ok(drag)) << Text(drag, "error");
    // A drag that scrolls is not a click: no button handles it, and the answer names the list as
    // the object dragged.
    EXPECT_FALSE(drag["handled"].GetBool());
    EXPECT_EQ(Text(drag, "dragged"), "Canvas/List");
    // The tolerance of 45 accepts a scroll from 715 to 805, leaving room for the distance lost
    // before the drag takes hold.
    EXPECT_NEAR(Field("Canvas/List", "contentY"), 760.0, 45.0);
    EXPECT_TRUE(Ok(Ask("tap Canvas/List/Content/Row5")));
    EXPECT_EQ(Taps()["Row5"], 1);
    EXPECT_EQ(Taps()["Row1"], 1);
    EXPECT_FALSE(Ok(Ask("tap Canvas/List/Content/Row1")));
}

// Ten units of movement are too few to start a scroll, so the release counts as a tap on row 1,
// whose centre is at the starting point.
TEST_F(AutomationScrollTest, AShortDragIsATapAndABarShowsItsSize) {
    const auto shortDrag = Ask("drag 0 0 0 10 0.1");
    ASSERT_TRUE(Ok(shortDrag)) << Text(shortDrag, "error");
    EXPECT_TRUE(shortDrag["handled"].GetBool());
    EXPECT_EQ(Taps()["Row1"], 1);
    // The size is stored as a float, and 0.4 has no exact binary form, hence the small tolerance.
    EXPECT_NEAR(Field("Canvas/Bar", "barSize"), 0.4, 1e-6);
    // Refused, as the end point at 2000 is far above the canvas's top edge at 960; the next one is
    // refused because its fifth number is missing.
    EXPECT_FALSE(Ok(Ask("drag 0 0 0 2000 0.5")));
    EXPECT_FALSE(Ok(Ask("drag 0 0 0 100")));
}

} // namespace
