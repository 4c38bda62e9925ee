/*
 * Starts a program with posix_spawnp, waits for it and returns its status and output. The output
 * goes through a file in the working folder, which is read after the program ends and then
 * removed. The file's name is fixed, so runs at the same time need folders of their own.
 */
#include "tools/content/ProcessRunner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/FileIo.h"

extern char** environ;

namespace {

// Spawn-time failures come back through the file actions, so every file is made before the spawn.
struct FileActions {
    // Destroyed only when the initialisation succeeded; copying is off so that it happens once.
    posix_spawn_file_actions_t actions{};
    bool ready = false;
    FileActions() { ready = posix_spawn_file_actions_init(&actions) == 0; }
    ~FileActions() {
        if (ready) posix_spawn_file_actions_destroy(&actions);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

} // namespace

ProcessRunner::Result ProcessRunner::Run(const std::string& program, const std::vector<std::string>& args,
                                         const std::filesystem::path& folder) {
    Result result;
    const std::filesystem::path log = folder / ".process-output.txt";
    const std::string logPath = log.string();
    const std::string folderPath = folder.string();

    FileActions fa;
    if (!fa.ready) {
        result.output = "cannot prepare the process";
        return result;
    }
    posix_spawn_file_actions_addopen(&fa.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa.actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the opening of standard output, which it duplicates.
    posix_spawn_file_actions_adddup2(&fa.actions, STDOUT_FILENO, STDERR_FILENO);
    // Comes after the log is opened, so a relative log path is still resolved from the caller's
    // folder.
    posix_spawn_file_actions_addchdir_np(&fa.actions, folderPath.c_str());

    std::vector<std::string> argvStrings;
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argvStrings, which must not change from here until the spawn.
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &fa.actions, nullptr, argv.data(), environ);
    if (spawned != 0) {
        result.output = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    result.started = true;
    int wstatus = 0;
    // A signal can interrupt the wait; only other errors give up.
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            result.output = "lost track of " + program + ": " + std::strerror(errno);
            return result;
        }
    }
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.output = engine::FileIo::ReadText(log).value_or("");
    std::error_code ec;
    std::filesystem::remove(log, ec);
    return result;
}
