/*
 * Takes the server from command line to exit: options, catalog, server, address, then serving
 * until SIGINT or SIGTERM. Those signals are blocked and collected by a waiter thread, so Stop
 * runs as ordinary code and not inside a signal handler. The exit status is 2 for a bad command
 * line, 1 when the catalog, the TLS settings or the address fail, and 0 otherwise.
 */
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

#include "engine/core/Log.h"
#include "game/data/BuildSettings.h"
#include "server/PackCatalog.h"
#include "server/PackServer.h"
#include "server/ServerOptions.h"

namespace {

void WarnIfKeyIsShared(const std::filesystem::path& key) {
    // The mask 077 keeps the group's and others' bits: mode 0640 leaves 040 and warns, 0600 leaves
    // 0. A failed stat says nothing here, and the start goes on either way.
    struct stat info {};
    if (::stat(key.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        std::cerr << "lumivex-packserver: warning: the key " << key.string()
                  << " can be read by other users; make it readable by this user only (chmod 600)\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "lumivex-packserver: " << error << "\n" << ServerOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << ServerOptions::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "lumivex-packserver " << BuildSettings::Version() << "\n";
        return 0;
    }
    engine::Log::SetEcho(false);

    // Every thread started from here on leaves these signals to the one that waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    const std::optional<PackCatalog> catalog = PackCatalog::Load(options->content, options->packs, &error);
    if (!catalog) {
        std::cerr << "lumivex-packserver: " << error << "\n";
        return 1;
    }
    if (!options->plainHttp) WarnIfKeyIsShared(options->key);

    PackServer::Settings settings;
    settings.plainHttp = options->plainHttp;
    settings.cert = options->cert;
    settings.key = options->key;
    settings.publicBaseUrl = options->publicBaseUrl;
    settings.readTimeoutSeconds = options->readTimeoutSeconds;
    settings.threads = options->threads;
    const std::unique_ptr<PackServer> server = PackServer::Create(*catalog, settings, std::cout, &error);
    if (!server || !server->Bind(options->host, options->port, &error)) {
        std::cerr << "lumivex-packserver: " << error << "\n";
        return 1;
    }

    // Started only after Bind has succeeded, so the error returns above have no thread to join.
    std::thread waiter([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server->Stop();
    });
    // Port 0 becomes a real number only in Bind, so the address is printed after it.
    std::cout << "listening on " << server->baseUrl() << " (pictures at " << server->publicBaseUrl() << ")"
              << std::endl;
    server->Run();
    // Stopped by a signal, or the listener failed: either way the waiter must end too.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses server by reference, so it must end before main lets the server go.
    waiter.join();
    return 0;
}
