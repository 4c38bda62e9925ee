/*
 * Checks which addresses OpenURL hands to the installed opener and what happens when there is
 * none. The fixture installs an opener that notes each address in a list instead of opening it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        // The opener captures this fixture, so it must not be called after the test has ended.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            // Reports success each time, so a false result from OpenURL comes from its own check
            // of the address.
            return true;
        });
    }
    void TearDown() override { engine::ClassState::ResetAll(); }
    std::vector<std::string> opened;
};

TEST_F(ApplicationTest, OnlyWebAddressesReachTheBackend) {
    struct Case {
        std::string url;
        bool opens;
    };
    for (const Case& c : {Case{"https://store.example/app?id=lumivex", true}, Case{"http://example.org/", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"https://", false}, Case{"https://a.example/\nrm -rf", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(engine::Application::OpenURL(c.url), c.opens);
        // A refused address must not reach the opener at all, besides returning false.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(ApplicationTest, WithoutABackendTheAddressIsOnlyLogged) {
    engine::Application::SetUrlOpener(nullptr);
    // Still counts as success, and the address goes to the log as a normal line, not an error.
    EXPECT_TRUE(engine::Application::OpenURL("https://store.example/lumivex"));
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    bool logged = false;
    for (const auto& line : engine::Log::Lines())
        if (line.text.find("Would open https://store.example/lumivex") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
}

} // namespace
