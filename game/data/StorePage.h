#pragma once
#include <string_view>

// The game's page in the application store, opened by the rate-me pop-up. A setting of the build;
// it joins the other build settings in their header.
inline constexpr std::string_view kStorePageUrl = "https://play.google.com/store/apps/details?id=com.tessel.lumivex";
