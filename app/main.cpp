/*
 * Starts the game from the command line, runs it in a window or headless, and shuts it down.
 * Process-wide settings come first, then the log, the runner, the host and the local services, and
 * only then StartGame. Automation or the host's own loop has control until it returns, and the
 * quit follows. The exit code is 0 for a normal end, 1 when the window cannot open, and 2 for an
 * unusable command line or CA file.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#include "app/WindowHost.h"
#include "engine/audio/AudioBackend.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/LocalAppServices.h"
#include "engine/platform/Resources.h"
#include "game/data/BuildSettings.h"
#include "game/shell/GameScenes.h"

namespace {

constexpr const char* kLogFileName = "lumivex.log";

std::string ResourceFolders() {
    std::string out;
    for (const auto& folder : engine::Resources::Folders()) out += (out.empty() ? "" : ", ") + folder.string();
    return out;
}

} // namespace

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
    if (cl->version) {
        std::cout << "lumivex " << BuildSettings::Version() << "\n";
        return 0;
    }
    if (!cl->systemLanguage.empty() && !engine::DeviceInfo::SetSystemLanguageOverride(cl->systemLanguage)) {
        std::cerr << "lumivex: unknown language " << cl->systemLanguage << "\n";
        return 2;
    }
    if (cl->offline) engine::DeviceInfo::SetNetworkReachable(false);
    if (!cl->packServer.empty()) BuildSettings::SetPackServerBaseUrl(cl->packServer);
    // A file named on the command line wins over the built-in one. If both are empty there is
    // nothing to check; otherwise the file is read once here, so that an unreadable one stops the
    // start with a message.
    const std::string caFile = cl->caFile.empty() ? std::string(BuildSettings::kCaFile) : cl->caFile;
    if (!caFile.empty() && !engine::FileIo::ReadBytes(caFile)) {
        std::cerr << "lumivex: cannot read the CA file " << caFile << "\n";
        return 2;
    }
    engine::HttpClient::SetCaFile(caFile);

    engine::HeadlessRunner::Options options;
    options.dataDir = cl->dataDir.empty() ? engine::DataFolder::DefaultPath() : std::filesystem::path(cl->dataDir);
    // Automation answers on standard output; the log stays readable through the "log" command.
    engine::Log::SetEcho(!cl->automation);
    // The log file opens first, so that what the start-up reports (a damaged store) is in it too.
    {
        std::error_code ec;
        // The error code keeps this call from throwing. A folder that could not be made shows up
        // when the log file fails to open, which is reported but does not stop the start.
        std::filesystem::create_directories(options.dataDir, ec);
        std::string logError;
        if (!engine::Log::SetFile(options.dataDir / kLogFileName, 0, &logError))
            std::cerr << "lumivex: " << logError << "\n";
    }
    engine::Log::Info("Lumivex " + std::string(BuildSettings::Version()) + "; resources from " + ResourceFolders());
    // The echo was already set on the log for the messages before this point; the runner gets the
    // same choice through its options.
    options.echoLog = !cl->automation;
    options.registerScenes = [] { RegisterGameScenes(); };
    // A real frame gives the settings writer its time; nothing waits for it but a scene change and the quit.
    options.settleWritesEachFrame = false;
    // Declared before the host, because WindowHost keeps a reference to it: locals are destroyed
    // in reverse order, so the runner outlives the host on each way out of main.
    engine::HeadlessRunner runner(options);

    std::unique_ptr<GameHost> host;
    WindowHost* window = nullptr;
    if (cl->headless) {
        host = std::make_unique<HeadlessHost>(runner);
    } else {
        auto opened = WindowHost::Open(runner, {cl->windowWidth, cl->windowHeight}, &error);
        if (!opened) {
            std::cerr << "lumivex: " << error << "\n";
            return 1;
        }
        // Taken before the move, which leaves opened empty. The pointer stays null in headless
        // mode, and that is how the automation branch below tells the two hosts apart.
        window = opened.get();
        host = std::move(opened);
    }

    // After the runner: a new process resets the services' class-wide state.
    engine::LocalAdvertising& ads = engine::LocalAdvertising::Shared();
    ads.SetBehaviour(*engine::LocalAdvertising::ParseBehaviour(
        cl->ads.empty() ? std::string(BuildSettings::kLocalAdsBehaviour) : cl->ads, nullptr));
    ads.SetVideoInterstitialUnit(std::string(BuildSettings::kInterstitialVideoUnitId));
    if (!cl->deviceId.empty()) engine::DeviceInfo::SetUniqueIdentifierOverride(cl->deviceId);
    // The build and the command line must both allow the services; either one can turn them off.
    engine::LocalAppServices::SetAvailable(BuildSettings::kLocalAppServicesAvailable && !cl->appServicesUnavailable);

    StartGame(runner.engine());
    // One frame runs before control is handed over, so the first automation command meets a game
    // that has already been stepped.
    host->Frames(1);

    if (cl->automation) {
        Automation automation(*host);
        if (window) {
            automation.RunInWindow(*window, std::cin, std::cout);
        } else {
            automation.Run(std::cin, std::cout);
        }
    } else {
        host->Run();
    }
    // Quitting runs every OnApplicationQuit (the data manager saves), then the sound goes.
    runner.Quit();
    // In window mode this stores the window's place and closes the window while the runner and the
    // audio backend still exist. It comes after the quit, so the quit handlers run with the host
    // still in place.
    host.reset();
    engine::AudioBackend::Install(nullptr);
    return 0;
}
