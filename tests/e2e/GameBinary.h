#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"
#include "game/data/GameDataJson.h"
#include "support/PastTutorial.h"

// Runs the real game binary, as a script or a player's shell would, in a data folder of its own.
class GameBinary {
public:
    struct Run {
        int exitCode = -1;
        std::vector<std::string> lines;
        std::string errors;
    };

    GameBinary() {
        std::random_device device;
        folder_ = std::filesystem::temp_directory_path() / ("lumivex-e2e-" + std::to_string(device()));
        std::filesystem::create_directories(folder_);
    }
    ~GameBinary() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GameBinary(const GameBinary&) = delete;
    GameBinary& operator=(const GameBinary&) = delete;

    static std::filesystem::path Path() { return LUMIVEX_GAME_BINARY; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path dataDir() const { return folder_ / "data"; }

    // Feeds the commands to standard input, one per line; `environment` goes before the command
    // ("env -u DISPLAY").
    Run Start(const std::vector<std::string>& commands, const std::string& arguments,
              const std::string& environment = {}) const {
        const auto in = folder_ / "commands.txt", out = folder_ / "out.txt", err = folder_ / "err.txt";
        {
            std::ofstream f(in);
            for (const auto& c : commands) f << c << '\n';
        }
        const std::string cmd = environment + " '" + Path().string() + "' " + arguments + " < '" + in.string() +
                                "' > '" + out.string() + "' 2> '" + err.string() + "'";
        Run run;
        const int status = std::system(cmd.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream o(out);
        for (std::string line; std::getline(o, line);) run.lines.push_back(line);
        std::ifstream e(err);
        run.errors.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
        return run;
    }

    // Headless automation in this object's data folder; `options` go after the standard ones.
    Run Automate(const std::vector<std::string>& commands, const std::string& options = {}) const {
        return Start(commands, "--headless --automation --data-dir '" + dataDir().string() + "' " + options);
    }

    // The automation set-up of a game past the tutorial (support/PastTutorial.h) that plays
    // `category`: the shipped state with the tutorial passed, written beside the data folder and
    // loaded, and the two stored settings. A "load-scene" after them starts a scene on it.
    std::vector<std::string> PastTutorial(const std::string& category = "Животные") const {
        const auto file = folder_ / "past-tutorial.json";
        if (!std::filesystem::exists(file)) {
            GameData data;
            const auto shipped =
                engine::FileIo::ReadText(std::filesystem::path(LUMIVEX_GENERATED_RESOURCE_DIR) / "Data/GameData.json");
            if (shipped && GameDataJson::FromJson(*shipped, data)) test_support::PassTutorial(data);
            std::ofstream(file) << GameDataJson::ToJson(data);
        }
        return {"load-state " + file.string(), "set-pref IsFirstLoadOfStartScene -1", "set-pref CurrentCategory " + category};
    }

    // Headless automation of a game past the tutorial that plays `category`, from `scene` on: the
    // set-up (PastTutorial and "load-scene") goes first, and its answers are checked and left out,
    // so run.lines answer `commands` alone. A set-up that fails ends with no lines and says why in
    // run.errors.
    Run AutomateFrom(const std::string& scene, const std::vector<std::string>& commands, const std::string& options = {},
                     const std::string& category = "Животные") const {
        std::vector<std::string> all = PastTutorial(category);
        all.push_back("load-scene " + scene);
        const size_t setUp = all.size();
        all.insert(all.end(), commands.begin(), commands.end());
        Run run = Automate(all, options);
        for (size_t i = 0; i < setUp; ++i) {
            if (i < run.lines.size() && run.lines[i].find("\"ok\":true") != std::string::npos) continue;
            run.errors += "set-up failed at \"" + all[i] + "\": " + (i < run.lines.size() ? run.lines[i] : "no answer");
            run.lines.clear();
            return run;
        }
        run.lines.erase(run.lines.begin(), run.lines.begin() + static_cast<std::ptrdiff_t>(setUp));
        return run;
    }

    static std::unique_ptr<rapidjson::Document> Parse(const std::string& line) {
        auto doc = std::make_unique<rapidjson::Document>();
        if (!engine::ParseJson(line, *doc) || !doc->IsObject()) return nullptr;
        return doc;
    }

    // The level the level scene opens, from the answers of "state" and "prefs": the first unsolved
    // level of the category named by "CurrentCategory".
    static const rapidjson::Value* CurrentLevel(const rapidjson::Document& state, const rapidjson::Document& prefs) {
        const std::string category = prefs["prefs"]["CurrentCategory"].GetString();
        for (const auto& c : state["state"]["AllCategories"].GetArray()) {
            if (category != c["TranslatableFields"][0]["Name"].GetString()) continue;
            for (const auto& level : c["Levels"].GetArray())
                if (!level["IsCompleted"].GetBool()) return &level;
        }
        return nullptr;
    }
    static std::string EnglishWord(const rapidjson::Value& level) {
        constexpr int kEnglish = 10;
        for (const auto& f : level["TranslatableFields"].GetArray())
            if (f["SystemAnalog"].GetInt() == kEnglish) return f["Word"].GetString();
        return {};
    }

private:
    std::filesystem::path folder_;
};
