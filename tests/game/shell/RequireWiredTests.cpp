/*
 * Checks RequireWired on a small component whose fields the test sets and empties by hand. One
 * component goes through three states in turn: some fields unset, all the passed ones set, then a
 * reference whose target is destroyed. The log is cleared before each of the first two, so the
 * error lines counted belong to that call alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/shell/RequireWired.h"

namespace {

class Wired : public engine::Component {
public:
    engine::Ref<engine::Text> Title = nullptr;
    engine::Ref<engine::Text> Percents = nullptr;
    std::function<engine::GameObject*(engine::Transform*)> Template = nullptr;
    std::string TypeName() const override { return "Wired"; }
};

TEST(RequireWired, LogsOneLineForEachUnsetFieldNamingTheComponentAndItsObject) {
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{});
    engine::Log::Clear();
    auto* screen = engine::GameObject::Create("Screen");
    auto* tile = engine::GameObject::Create("Tile", screen->transform());
    auto* wired = tile->AddComponent<Wired>();
    wired->Percents = tile->AddComponent<engine::Text>();

    // Four pairs go in and only Percents holds, so three lines are expected, in the order of the
    // list. A plain false, as for the speed, counts as unset just like an empty reference or
    // function.
    EXPECT_FALSE(RequireWired(*wired, {{"Title", wired->Title},
                                       {"Percents", wired->Percents},
                                       {"Template", wired->Template},
                                       {"speed (above 0)", false}}));
    const auto errors = engine::Log::ErrorLines();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Wired on \"Screen/Tile\": Title is not set in the scene");
    EXPECT_NE(errors[1].find("Template"), std::string::npos);
    EXPECT_NE(errors[2].find("speed (above 0)"), std::string::npos);

    engine::Log::Clear();
    // Title now refers to the same Text as Percents, so destroying the tile's Text further down is
    // what empties Title.
    wired->Title = wired->Percents.get();
    wired->Template = [](engine::Transform*) -> engine::GameObject* { return nullptr; };
    EXPECT_TRUE(RequireWired(*wired, {{"Title", wired->Title}, {"Template", wired->Template}}));
    EXPECT_TRUE(engine::Log::ErrorLines().empty());

    // A reference to an object destroyed since counts as unset.
    engine::Object::Destroy(tile->GetComponent<engine::Text>());
    runner.Frames(1);
    EXPECT_FALSE(RequireWired(*wired, {{"Title", wired->Title}}));
}

} // namespace
