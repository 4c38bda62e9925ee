/*
 * Builds a one-scene game inside the test process and passes automation commands straight to it. A
 * derived fixture supplies the scene's name and a build function; the constructor registers and
 * loads that scene, after which Ask sends a command and returns its parsed answer. The runner,
 * host and automation are shared by the calls of one test, so each command acts on the state left
 * by earlier ones.
 */
#pragma once
// The automation mode in process on a scene of the test's own: the commands' answers as parsed
// JSON, without starting the game binary.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Automation.h"
#include "app/HeadlessHost.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Json.h"

class InProcessAutomation : public ::testing::Test {
protected:
    InProcessAutomation(const char* scene, std::function<void()> build)
        : runner(Options(scene, std::move(build))), host(runner), automation(host) {
        runner.LoadScene(scene);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; on a bad
    // answer the test goes on. The quit flag is local and dropped.
    rapidjson::Document Ask(const std::string& command) {
        bool quit = false;
        rapidjson::Document answer;
        const std::string line = automation.Handle(command, &quit);
        EXPECT_TRUE(engine::ParseJson(line, answer)) << line;
        return answer;
    }
    static bool Ok(const rapidjson::Document& a) { return a.IsObject() && a["ok"].GetBool(); }
    static std::string Text(const rapidjson::Value& a, const char* key) {
        return a.IsObject() && a.HasMember(key) && a[key].IsString() ? a[key].GetString() : std::string{};
    }

    // Declaration order matters: members are constructed in this order, and the host takes the
    // runner, the automation the host.
    engine::HeadlessRunner runner;
    HeadlessHost host;
    Automation automation;

private:
    static engine::HeadlessRunner::Options Options(const char* scene, std::function<void()> build) {
        engine::HeadlessRunner::Options o;
        // Captures by value, because the callbacks run after the parameters are gone. Only the
        // pointer to the name is copied, so pass a string literal or another string that outlives
        // the runner.
        o.registerScenes = [scene, build] { engine::SceneManager::Register(scene, 0, build); };
        return o;
    }
};
