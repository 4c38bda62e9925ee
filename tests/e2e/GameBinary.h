#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Json.h"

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

    // Headless automation in this object's data folder.
    Run Automate(const std::vector<std::string>& commands) const {
        return Start(commands, "--headless --automation --data-dir '" + dataDir().string() + "'");
    }

    static std::unique_ptr<rapidjson::Document> Parse(const std::string& line) {
        auto doc = std::make_unique<rapidjson::Document>();
        if (!engine::ParseJson(line, *doc) || !doc->IsObject()) return nullptr;
        return doc;
    }

private:
    std::filesystem::path folder_;
};
