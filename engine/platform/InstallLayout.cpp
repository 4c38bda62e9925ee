/*
 * Finds the program's shared folder from where its executable lies, giving an empty path for
 * whatever cannot be resolved.
 */
#include "engine/platform/InstallLayout.h"

#include <system_error>

namespace engine {

std::filesystem::path InstallLayout::ExecutableFolder() {
    std::error_code ec;
    // On Linux this link points to the running executable, whatever the working directory is.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path();
}

std::filesystem::path InstallLayout::SharedFolder(std::string_view name) {
    return SharedFolder(ExecutableFolder(), name);
}

std::filesystem::path InstallLayout::SharedFolder(const std::filesystem::path& executableFolder,
                                                  std::string_view name) {
    // An empty program folder would make the path relative to the working directory.
    if (executableFolder.empty() || name.empty()) return {};
    std::error_code ec;
    // Resolves the "..", so /usr/bin with the name demo gives /usr/share/demo.
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(executableFolder / ".." / "share" / std::filesystem::path(name), ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) return {};
    return folder;
}

} // namespace engine
