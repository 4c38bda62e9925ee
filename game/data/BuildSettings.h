#pragma once
#include <string>
#include <string_view>

// The settings a build carries, with their defaults. The command line may override some of them for
// development and tests (--pack-server, --ca-file).
class BuildSettings {
public:
    // The picture-pack server's base address, always HTTPS. A development build talks to the local server
    // that the run and test scripts start on this address.
    static constexpr std::string_view kPackServerBaseUrl = "https://localhost:8443";
    // The authorities the server's certificate is checked against: empty for the system's.
    static constexpr std::string_view kCaFile = "";
    // The pack-list request's path on the server.
    static constexpr std::string_view kPackListPath = "/lumivex/pack/get-image-list";
    // The game's page in the application store, which the rate-me pop-up opens.
    static constexpr std::string_view kStorePageUrl =
        "https://play.google.com/store/apps/details?id=com.tessel.lumivex";

    // The release this build is, "0.1" (the project's version in CMakeLists.txt).
    static std::string_view Version();

    // The base address in use: the override, else kPackServerBaseUrl; no trailing '/'.
    static std::string PackServerBaseUrl();
    // Empty goes back to the default. A trailing '/' is dropped.
    static void SetPackServerBaseUrl(std::string_view url);
    // The address of the pack-list request.
    static std::string PackListUrl();
};
