/*
 * Builds the surroundings in which the localisation tests run and takes them down again. SetUp
 * points the engine's class-wide services at values chosen for the test, and TearDown puts them
 * back, so one test's language or log lines do not reach the next. A test writes its tables and
 * pictures into the temporary folder first and creates the manager after that, since the start
 * language is picked at that creation. The other helpers read back what ended up in the settings
 * and the log.
 */
#pragma once
// A fresh "process" for the localisation tests: class-wide state reset, settings in memory, the
// device language fixed, resources from a temporary folder and a quiet log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/ConstantsManager.h"
#include "game/localization/LocalizationManager.h"

namespace loc_test {

inline std::string U8(std::u16string_view text) { return engine::Utf16To8(text); }

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ClassState::ResetAll();
        engine::PlayerPrefs::Use(engine::SettingsStore::InMemory());
        engine::DeviceInfo::SetSystemLanguageOverride("English");
        engine::Resources::SetFolders({resources.path()});
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::ClassState::ResetAll();
        engine::Resources::ResetFolders();
        engine::DeviceInfo::ResetOverrides();
        engine::PlayerPrefs::Use(nullptr);
        engine::Log::Clear();
        engine::Log::SetEcho(true);
    }

    void WriteResource(std::string_view path, std::string_view bytes) const {
        engine::test::WriteFile(resources / path, bytes);
    }
    // A 2 x 1 picture of one colour.
    void WritePicture(std::string_view path, uint8_t red) const {
        // Four bytes per pixel, red first and alpha 255, so two pixels take eight bytes. PNG is
        // lossless, so a test can find the same red value in the first byte of the loaded bitmap.
        engine::Bitmap bitmap{2, 1, {red, 0, 0, 255, red, 0, 0, 255}};
        const std::vector<uint8_t> png = engine::ImageCodec::EncodePng(bitmap);
        WriteResource(path, std::string(png.begin(), png.end()));
    }

    // The manager object as every scene carries it; its creation picks the start language.
    LocalizationManager* CreateManager() {
        return engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    }
    // The stored language, or "<none>".
    static std::string StoredLanguage() {
        // Asking for the key first tells a language that was never stored from one stored as an
        // empty string.
        if (!engine::PlayerPrefs::HasKey(ConstantsManager::LOCALIZATION_KEY)) return "<none>";
        return engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY);
    }
    static void MarkLaterStart() { engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY, 1); }

    static std::vector<std::string> InfoLines() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Lines())
            if (!line.error) out.push_back(line.text);
        return out;
    }
    static std::vector<std::string> ErrorLines() { return engine::Log::ErrorLines(); }
    static bool Logged(std::string_view text) {
        const auto& lines = engine::Log::Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; });
    }

    // Members are destroyed in reverse order, so the engine goes before the folder its resources
    // came from.
    engine::test::TempDir resources;
    engine::Engine engine;
};

} // namespace loc_test
