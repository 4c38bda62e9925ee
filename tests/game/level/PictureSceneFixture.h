/*
 * Builds a picture scene without a window and gives tests short calls to drive it and read the
 * results back. The constructor prepares sounds and starter data, Options() registers BuildScene()
 * under the name "Picture", and Enter() loads that scene and runs two frames. A test changes setup
 * first, then calls Enter(), and only then uses the accessors, because they look up live objects
 * by path. Results are read from the running objects, the stored save, the recorded audio and the
 * cover's own pixels.
 */
#pragma once
// A headless scene "Picture" with what the picture needs around it: the data manager, the audio
// manager, a camera, the canvas with the picture area at (0, 300) and, unless switched off, a bare
// level controller wired to it (it plays the first uncompleted level of "Спорт"). The picture's
// two sounds have short silent WAVs in a private resource folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "support/StarterData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/InvertedMaskImage.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/level/GameController.h"
#include "game/level/Hint.h"
#include "game/level/ImageManager.h"
#include "game/level/ImageManagerTutorial.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/PictureArea.h"
#include "game/tutorial/TutorialController.h"

namespace picture_test {

inline constexpr float kPictureY = 300.f;
inline constexpr const char* kEffects = "AudioManager/Effects";
inline constexpr const char* kArea = "Canvas/Level/PictureArea";
// The object at this path carries both the image manager and the inverted mask, so Manager() and
// Cover() start from the same lookup.
inline constexpr const char* kCover = "Canvas/Level/PictureArea/HideImage";
inline constexpr const char* kSport = "Спорт";

// A silent mono 16-bit WAV of `samples` samples at 8 kHz.
inline void WriteSilentWav(const std::filesystem::path& file, uint32_t samples = 800) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample, so the default 800 samples give 1600 bytes, a tenth of a second at 8
    // kHz.
    const uint32_t bytes = samples * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. With 1600 data bytes the field holds 1636 and the file is 1644
    // bytes long.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class PictureSceneTest : public ::testing::Test {
protected:
    // Read when the scene is built, so a change made after Enter() has no effect until the scene
    // is loaded again. The tutorial flag here overrides options.tutorial.
    struct Setup {
        PictureAreaOptions options{};
        bool controller = true;
        bool tutorial = false;
        engine::Vec2 window{1080.f, 1920.f};
    };

    PictureSceneTest() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        sounds = runner.dataDir() / "test-resources";
        WriteSilentWav(sounds / "Audio" / "open_picture_free.wav");
        WriteSilentWav(sounds / "Audio" / "open_picture_coins.wav");
        auto folders = engine::Resources::DefaultFolders();
        // The private folder goes in front of the default ones, which stay in the list for the
        // other resources.
        folders.insert(folders.begin(), sounds);
        engine::Resources::SetFolders(folders);
        test_support::UseStarterData();
    }
    // The folder list is global state, so it is put back for the next test. This body runs before
    // the members are destroyed, while the runner still exists.
    ~PictureSceneTest() override { engine::Resources::ResetFolders(); }

    engine::HeadlessRunner::Options Options() {
        engine::HeadlessRunner::Options o;
        // Both lambdas hold this, so the scene can be built only while the fixture lives.
        // BuildScene() reads setup at load time, not at registration.
        o.registerScenes = [this] {
            engine::SceneManager::Register("Picture", 0, [this] { BuildScene(); });
        };
        return o;
    }

    void BuildScene() {
        engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        BuildAudioManager();
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->SetWindowSize(setup.window);
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->transform()->SetSize({1080.f, 1920.f});
        auto* level = engine::GameObject::Create("Level", canvas->transform());
        level->transform()->SetLocalPosition({0.f, kPictureY, 0.f});
        PictureAreaOptions options = setup.options;
        options.tutorial = setup.tutorial;
        // Keeps the created parts in the fixture so that the wiring below, and the tests, can
        // reach them directly.
        parts = BuildPictureArea(level->transform(), options);
        if (setup.tutorial) {
            auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
            // The cast is unchecked: it relies on options.tutorial, set from the same flag above,
            // having produced the tutorial kind of image manager.
            static_cast<ImageManagerTutorial*>(parts.ImageManager)->TutorialController = tutorial;
        }
        if (setup.controller) {
            auto* controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
            controller->MainImage = parts.MainImage;
            controller->HideImage = parts.HideImage;
            controller->ImageManager = parts.ImageManager;
            // The link runs both ways: the controller knows the image manager and the manager
            // knows the controller. With setup.controller off, neither side is set here.
            parts.ImageManager->GameController = controller;
        }
    }

    // Loads the scene as a fresh start would and runs until the masks and icons exist.
    void Enter() {
        engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, kSport);
        DataManager::SharedGameData()->CurrentPlayer->isTutorialModeDone = true;
        runner.LoadScene("Picture");
        runner.Frames(2);
    }

    // Gives null when the cover is not in the scene. TheLevel(), Mask() and Icon() dereference the
    // result unchecked, so they need a loaded scene.
    ImageManager* Manager() const {
        engine::GameObject* cover = engine::GameObject::Find(kCover);
        return cover ? cover->GetComponent<ImageManager>() : nullptr;
    }
    engine::InvertedMaskImage* Cover() const {
        engine::GameObject* cover = engine::GameObject::Find(kCover);
        return cover ? cover->GetComponent<engine::InvertedMaskImage>() : nullptr;
    }
    static Player& ThePlayer() { return *DataManager::I()->GameData->CurrentPlayer; }
    std::shared_ptr<Level> TheLevel() const { return Manager()->CurrentLevel(); }
    engine::Image* Mask(size_t k) const { return Manager()->GetCircleMasks().at(k).get(); }
    Hint* Icon(size_t k) const { return Manager()->GetHints().at(k).get(); }
    // A point of the picture, in canvas units from the picture's centre.
    static engine::Vec2 OnPicture(float x, float y) { return {x, kPictureY + y}; }

    bool TapPicture(engine::Vec2 world) { return runner.TapAt(world); }

    // The openings of the played level as the stored save has them; -1 when nothing is stored.
    int SavedPoints() const {
        const std::string text = engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA);
        if (text.empty()) return -1;
        GameData saved;
        if (!GameDataJson::FromJson(text, saved)) return -2;
        const auto& categories = DataManager::I()->GameData->AllCategories;
        for (size_t c = 0; c < categories.size(); ++c) {
            const auto& levels = categories[c]->Levels;
            const auto it = std::find(levels.begin(), levels.end(), TheLevel());
            if (it == levels.end()) continue;
            return static_cast<int>(saved.AllCategories.at(c)->Levels.at(static_cast<size_t>(it - levels.begin()))->Points.size());
        }
        return -3;
    }

    // An empty list means either that no effect was started or that no recorder is installed.
    static std::vector<std::string> EffectsPlayed() {
        auto* recorder = engine::RecordingAudioBackend::Installed();
        return recorder ? recorder->StartedClips(kEffects) : std::vector<std::string>{};
    }

    // The cover's alpha at a world point (the cover's pixel grid is its picture's).
    int CoverAlphaAt(engine::Vec2 world) const {
        engine::InvertedMaskImage* cover = Cover();
        const engine::Bitmap& bitmap = *cover->sprite()->bitmap();
        const engine::Transform* t = cover->transform();
        const engine::Vec2 local = t->InverseTransformPoint(world);
        const engine::Vec2 min = t->RectMin();
        const int x = static_cast<int>((local.x - min.x) / t->size().x * static_cast<float>(bitmap.width));
        const int y = static_cast<int>((min.y + t->size().y - local.y) / t->size().y * static_cast<float>(bitmap.height));
        return bitmap.rgba.at((static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)) * 4 + 3);
    }

    Setup setup{};
    PictureAreaParts parts{};
    std::filesystem::path sounds{};
    // Declared last because members are built in order: setup, parts and sounds already exist when
    // the runner receives callbacks that use this fixture. It is also destroyed first.
    engine::HeadlessRunner runner{Options()};
};

} // namespace picture_test
