#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The pack server's settings, all from its command line.
struct ServerOptions {
    std::filesystem::path packs = {};
    std::filesystem::path content = {};
    std::string host = "127.0.0.1";
    int port = 8443;
    std::filesystem::path cert = {};
    std::filesystem::path key = {};
    bool plainHttp = false;
    // Where clients fetch the pictures; empty: this server's own address. No trailing '/'.
    std::string publicBaseUrl = {};
    int readTimeoutSeconds = 5;
    // Request threads; 0 leaves the library's choice.
    int threads = 0;
    bool help = false;
    bool version = false;

    // Nullopt and the reason in *error for an unknown option, a bad value or a missing setting.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
    // <prefix>/share/lumivex-packserver/content for an installed server, else the source tree's tables.
    static std::filesystem::path DefaultContentFolder();
    // Whether host stands for every address of the machine.
    static bool IsWildcardHost(const std::string& host);
};
