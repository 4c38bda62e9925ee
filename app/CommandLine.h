#pragma once
#include <optional>
#include <string>
#include <vector>

// The game's command line: development and test overrides of a few build settings.
struct CommandLine {
    std::string dataDir;
    std::string packServer;
    std::string caFile;
    std::string systemLanguage;
    // The local advertising service's fill ("filled", "never", "fail[:MESSAGE]", "random:SEED").
    std::string ads;
    // This device's unique identifier instead of the one kept in the data folder.
    std::string deviceId;
    bool appServicesUnavailable = false;
    bool offline = false;
    bool headless = false;
    bool automation = false;
    bool help = false;
    bool version = false;
    // The window's size in screen points; 0 picks one that fits the display.
    int windowWidth = 0;
    int windowHeight = 0;

    // Nullopt and a message in *error for an unknown flag or a flag missing its value.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
};
