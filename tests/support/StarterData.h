#pragma once
// A small, fixed data set for scene tests, so that they do not change whenever the authors
// change the shipped content: Animals (the tutorial level "Кот" first, then Dog, Lion...),
// Sport and Food opened, Nature and Cities locked.
#include <filesystem>
#include <vector>

#include "engine/platform/Resources.h"

namespace test_support {

inline std::filesystem::path StarterDataFolder() { return std::filesystem::path(LUMIVEX_SOURCE_DIR) / "tests/fixtures/resources"; }

// Puts the starter data set in front of whatever resource folders are in use; call before the
// first data manager reads "Data/GameData".
inline void UseStarterData() {
    std::vector<std::filesystem::path> folders = engine::Resources::Folders();
    folders.insert(folders.begin(), StarterDataFolder());
    engine::Resources::SetFolders(std::move(folders));
}

} // namespace test_support
