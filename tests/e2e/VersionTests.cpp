// Every program says which release it is, the same one, and does nothing else.
#include "game/data/BuildSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Output {
    int status = -1;
    std::string text;
};

Output RunProgram(const std::string& command) {
    Output out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    std::array<char, 256> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) out.text.append(buffer.data(), n);
    const int status = ::pclose(pipe.release());
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(VersionTest, EveryProgramPrintsItsNameAndTheReleaseAndExits) {
    const std::string version(BuildSettings::Version());
    ASSERT_FALSE(version.empty());
    const struct {
        const char* program;
        const char* name;
    } programs[] = {
        {LUMIVEX_GAME_BINARY, "lumivex"},
        {LUMIVEX_PACK_SERVER, "lumivex-packserver"},
        {LUMIVEX_CONTENT_TOOL, "lumivex-content"},
    };
    for (const auto& p : programs) {
        // No display and no data folder are needed to answer, and nothing else is printed.
        const Output out = RunProgram("env -u DISPLAY '" + std::string(p.program) + "' --version 2>&1 < /dev/null");
        EXPECT_EQ(out.status, 0) << p.name;
        EXPECT_EQ(out.text, std::string(p.name) + " " + version + "\n") << p.name;
    }
}

} // namespace
