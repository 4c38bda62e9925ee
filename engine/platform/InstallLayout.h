#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Where an installed program finds its shared files: <prefix>/share/<name> beside <prefix>/bin, wherever
// the prefix is (/usr, /usr/local, an unpacked package). A build run from its own folder has none and
// uses the folders it was built with.
class InstallLayout {
public:
    // The folder of the running program; empty when the system does not say.
    static std::filesystem::path ExecutableFolder();
    // <program folder>/../share/<name> when that is a folder, else empty.
    static std::filesystem::path SharedFolder(std::string_view name);
    static std::filesystem::path SharedFolder(const std::filesystem::path& executableFolder, std::string_view name);
};

} // namespace engine
