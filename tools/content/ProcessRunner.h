#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Starts a program found on PATH with an argument list, never through a shell, so no text of the
// content is ever read as a command. Its standard input is empty; what it writes goes to *output.
class ProcessRunner {
public:
    struct Result {
        bool started = false;
        // The exit status; -1 when it was ended by a signal or did not start.
        int status = -1;
        // Its standard output and error together, for messages.
        std::string output;
    };

    // Runs `program args...` in `folder` and waits for it.
    static Result Run(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder);
};
