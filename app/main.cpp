#include <iostream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/CommandLine.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "game/shell/GameScenes.h"

int main(int argc, char** argv) {
    std::string error;
    const auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!cl) {
        std::cerr << "lumivex: " << error << "\n" << CommandLine::Usage();
        return 2;
    }
    if (cl->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (!cl->systemLanguage.empty() && !engine::DeviceInfo::SetSystemLanguageOverride(cl->systemLanguage)) {
        std::cerr << "lumivex: unknown language " << cl->systemLanguage << "\n";
        return 2;
    }
    if (cl->offline) engine::DeviceInfo::SetNetworkReachable(false);

    if (!cl->headless) {
        std::cerr << "lumivex: the window is not built yet; starting headless (use --headless --automation)\n";
    }
    engine::HeadlessRunner::Options options;
    options.dataDir = cl->dataDir.empty() ? engine::DataFolder::DefaultPath() : std::filesystem::path(cl->dataDir);
    options.echoLog = !cl->automation;
    options.registerScenes = [] { RegisterGameScenes(); };
    engine::HeadlessRunner runner(options);
    StartGame(runner.engine());
    runner.Frames(1);

    if (cl->automation) {
        std::cerr << "lumivex: automation mode; one command per line (frames N, wait S, tap PATH, tap-at X Y, "
                     "tree, prefs, log, quit)\n";
        Automation automation(runner);
        automation.Run(std::cin, std::cout);
    }
    runner.Quit();
    return 0;
}
