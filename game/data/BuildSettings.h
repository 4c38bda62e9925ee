#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>

// The settings a build carries, with their defaults. The command line may override some of them for
// development and tests (--pack-server, --ca-file, --ads, --app-services-unavailable).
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

    // The advertising identifiers: the application's (publisher account ~ application) and the units'
    // (publisher account / unit).
    static constexpr std::string_view kAdAppId = "ca-app-pub-4816203975318642~2718281828";
    static constexpr std::string_view kRewardedUnitId = "ca-app-pub-4816203975318642/3141592653";
    static constexpr std::string_view kInterstitialNoVideoUnitId = "ca-app-pub-4816203975318642/1414213562";
    static constexpr std::string_view kInterstitialVideoUnitId = "ca-app-pub-4816203975318642/1732050807";

    // The team's test devices that send no usage events, label to identifier, in this order.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kAnalyticsTestDevices{{
        {"Samsung Galaxy S9", "3F2A9C1E7B4D6058A1C3E5F7092B4D6E"},
        {"Samsung Galaxy A50", "A1B2C3D4E5F60718293A4B5C6D7E8F90"},
        {"Samsung Galaxy Tab A", "0F1E2D3C4B5A69788796A5B4C3D2E1F0"},
        {"Xiaomi Redmi Note 7", "7C3E9A15B2D84F60E1A3C5B7D9F02468"},
        {"Xiaomi Mi A2", "92E4B6D8F0A1C3E5079B2D4F6A8C0E13"},
        {"Huawei P20 Lite", "D4C3B2A1F0E9D8C7B6A5948372615049"},
        {"Huawei MediaPad T3", "5E6F708192A3B4C5D6E7F8091A2B3C4D"},
        {"Meizu M6 Note", "B7A69584736251403F2E1D0C9B8A7968"},
        {"LG K10", "1029384756AFBECD0918273645FAEBDC"},
        {"Sony Xperia XA1", "E0D1C2B3A49586776859A4B3C2D1E0F9"},
        {"Nokia 6.1", "6A5B4C3D2E1F0A9B8C7D6E5F4A3B2C1D"},
        {"Lenovo Tab 4", "C8B7A6F5E4D3C2B1A09F8E7D6C5B4A39"},
        {"Motorola Moto G6", "4D5E6F7A8B9C0D1E2F3A4B5C6D7E8F9A"},
        {"Android emulator", "F00DBABE0123456789ABCDEF01234567"},
        {"Desktop machine", "9f8e7d6c5b4a39281706f5e4d3c2b1a098765432"},
    }};
    // The devices that get test adverts: the analytics table's and one more, then the service's
    // simulator marker (added by the advert code). The 40-digit one is left out of interstitials.
    static constexpr std::array<std::string_view, 16> kAdTestDevices{
        "3F2A9C1E7B4D6058A1C3E5F7092B4D6E", "A1B2C3D4E5F60718293A4B5C6D7E8F90", "0F1E2D3C4B5A69788796A5B4C3D2E1F0",
        "7C3E9A15B2D84F60E1A3C5B7D9F02468", "92E4B6D8F0A1C3E5079B2D4F6A8C0E13", "D4C3B2A1F0E9D8C7B6A5948372615049",
        "5E6F708192A3B4C5D6E7F8091A2B3C4D", "B7A69584736251403F2E1D0C9B8A7968", "1029384756AFBECD0918273645FAEBDC",
        "E0D1C2B3A49586776859A4B3C2D1E0F9", "6A5B4C3D2E1F0A9B8C7D6E5F4A3B2C1D", "C8B7A6F5E4D3C2B1A09F8E7D6C5B4A39",
        "4D5E6F7A8B9C0D1E2F3A4B5C6D7E8F9A", "F00DBABE0123456789ABCDEF01234567", "2B4D6F8A0C1E3F5A7B9C0D2E4F6A8B0C",
        "9f8e7d6c5b4a39281706f5e4d3c2b1a098765432"};

    // How the local advertising service fills its adverts ("filled", "never", "fail[:MESSAGE]",
    // "random:SEED"); the command line's --ads overrides it.
    static constexpr std::string_view kLocalAdsBehaviour = "filled";
    // Whether the local application-services platform reports its dependencies available.
    static constexpr bool kLocalAppServicesAvailable = true;

    // The base address in use: the override, else kPackServerBaseUrl; no trailing '/'.
    static std::string PackServerBaseUrl();
    // Empty goes back to the default. A trailing '/' is dropped.
    static void SetPackServerBaseUrl(std::string_view url);
    // The address of the pack-list request.
    static std::string PackListUrl();
};
