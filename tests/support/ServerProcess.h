#pragma once
// Runs the real lumivex-packserver binary (or another server program, such as nginx): to its end (start-up
// errors), or serving until the test is over. The test's own child only, ended by its process id, and
// told to end when the test process dies, so that a crashed or killed test leaves nothing running. What it
// writes is read on a thread of its own all along: a server that logs every request would otherwise stop
// at a full pipe, in the middle of a request.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lumivex::test {

class ServerProcess {
public:
    struct Run {
        int exitCode = -1;
        std::string output;
        std::string errors;
    };

    static std::string Binary() { return LUMIVEX_PACK_SERVER; }

    // Runs it to its end (bounded by the timeout: a server that keeps serving is ended and fails the test).
    static Run RunToEnd(const std::vector<std::string>& args, std::chrono::seconds timeout = std::chrono::seconds(30)) {
        return RunToEnd(Binary(), args, timeout);
    }
    static Run RunToEnd(const std::string& program, const std::vector<std::string>& args,
                        std::chrono::seconds timeout = std::chrono::seconds(30)) {
        ServerProcess process(program, args);
        Run run;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!process.Exited(&run.exitCode) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        process.JoinReader();
        run.output = process.output();
        run.errors = process.errors();
        return run;
    }

    explicit ServerProcess(const std::vector<std::string>& args) : ServerProcess(Binary(), args) {}

    ServerProcess(const std::string& program, const std::vector<std::string>& args) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        if (::pipe2(err, O_CLOEXEC) != 0) {
            ::close(out[0]);
            ::close(out[1]);
            return;
        }
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(127);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        outFd_ = out[0];
        errFd_ = err[0];
        reader_ = std::thread([this] { ReadUntilClosed(); });
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        JoinReader();
        if (outFd_ >= 0) ::close(outFd_);
        if (errFd_ >= 0) ::close(errFd_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The address from its "listening on URL" line; empty when it ended or said nothing in time.
    std::string WaitForAddress(std::chrono::seconds timeout = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string out = output();
            const std::size_t at = out.find("listening on ");
            if (at != std::string::npos) {
                const std::size_t end = out.find_first_of(" \n", at + 13);
                if (end != std::string::npos) return out.substr(at + 13, end - at - 13);
            }
            int code = 0;
            if (Exited(&code)) return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    // Ends it as an operator would and returns its exit code.
    int Stop() {
        if (pid_ <= 0 || exited_) return exitCode_;
        ::kill(pid_, SIGTERM);
        int code = -1;
        while (!Exited(&code)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        JoinReader();
        return code;
    }
    bool running() {
        int code = 0;
        return pid_ > 0 && !Exited(&code);
    }
    // What it wrote so far.
    std::string output() {
        std::lock_guard lock(mutex_);
        return out_;
    }
    std::string errors() {
        std::lock_guard lock(mutex_);
        return err_;
    }

private:
    bool Exited(int* code) {
        if (exited_) {
            *code = exitCode_;
            return true;
        }
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) != pid_) return pid_ <= 0;
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        *code = exitCode_;
        return true;
    }
    // Until the child and everything it started have closed both pipes.
    void ReadUntilClosed() {
        pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        char buffer[4096];
        while ((fds[0].fd >= 0 || fds[1].fd >= 0) && !giveUp_) {
            const int ready = ::poll(fds, 2, 50);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    std::lock_guard lock(mutex_);
                    (i == 0 ? out_ : err_).append(buffer, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    fds[i].fd = -1;  // closed: poll skips it
                }
            }
        }
        readerDone_ = true;
    }
    // After the child has ended: whatever is left in the pipes, unless something it started holds them open.
    void JoinReader() {
        if (!reader_.joinable()) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!readerDone_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        giveUp_ = true;
        reader_.join();
    }
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    std::mutex mutex_;
    std::string out_;
    std::string err_;
    std::thread reader_;
    std::atomic<bool> readerDone_ = false;
    std::atomic<bool> giveUp_ = false;
};

} // namespace lumivex::test
