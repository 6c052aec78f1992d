#pragma once
// Programs a test starts and always ends: a child process stopped when the test is over,
// and a virtual X display of the test's own. Each child runs in a process group of its
// own, and the test process adopts what it leaves behind, so a program's helpers (the
// monitor and worker of Syncthing, say) end with it and are reaped by the test.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bakehouse::testing {

using namespace std::chrono_literals;

inline bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// Polls `ready` every `step` for at most `limit`: the programs run in real time, and the
// limits are generous for a machine busy with other tests.
template <typename Ready>
bool WaitFor(Ready ready, std::chrono::milliseconds limit, std::chrono::milliseconds step = 100ms) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(step))
        if (ready()) return true;
    return ready();
}

// A child process that is ended when the test is over.
class Process {
public:
    // `keepOpen`: a descriptor the child inherits (all others are its own or standard).
    // `output`: a file its output and errors go to the end of, instead of the test's.
    explicit Process(std::vector<std::string> arguments, int keepOpen = -1, const std::filesystem::path& output = {}) {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // A pipe that closes on exec: the child writes to it only when exec failed.
        int execFailed[2];
        if (pipe2(execFailed, O_CLOEXEC) != 0) return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // The child: only calls that are safe between fork and exec. It is killed when
            // the test process dies, however that happens (a crash, ctest's timeout), so
            // nothing the test started outlives the test.
            close(execFailed[0]);
            setpgid(0, 0);
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent &&
                (keepOpen < 0 || fcntl(keepOpen, F_SETFD, 0) == 0) && RedirectOutput(output))
                execvp(argv[0], argv.data());
            const char failed = 1;
            [[maybe_unused]] const auto written = write(execFailed[1], &failed, 1);
            _exit(127);
        }
        close(execFailed[1]);
        char failed = 0;
        if (pid_ > 0 && read(execFailed[0], &failed, 1) == 1) {
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        if (pid_ < 0) pid_ = 0;
        close(execFailed[0]);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits at most `limit` for the program to end by itself and returns its wait status;
    // nothing when it had to be stopped.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return std::nullopt;
        if (!WaitFor([this] { return ReapedAll(); }, limit)) {
            Stop();
            return std::nullopt;
        }
        pid_ = 0;
        return status_;
    }

    // Asks the program to quit as closing its window does, and waits for it; what is still
    // there after 20 s is killed. Its wait status.
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(-pid_, SIGTERM);
        if (!WaitFor([this] { return ReapedAll(); }, 20s)) {
            kill(-pid_, SIGKILL);
            while (!ReapedAll()) std::this_thread::sleep_for(10ms);
        }
        pid_ = 0;
        return status_;
    }

private:
    // In the child: its output and errors go to the end of `output`, when one is named.
    static bool RedirectOutput(const std::filesystem::path& output) {
        if (output.empty()) return true;
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        return file >= 0 && dup2(file, STDOUT_FILENO) >= 0 && dup2(file, STDERR_FILENO) >= 0;
    }

    // Reaps what of the group has ended; true once nothing of it is left.
    bool ReapedAll() {
        for (;;) {
            int status = 0;
            const pid_t reaped = waitpid(-pid_, &status, WNOHANG);
            if (reaped == pid_) status_ = status;
            if (reaped > 0) continue;
            return reaped < 0 && errno == ECHILD;
        }
    }

    pid_t pid_ = 0;
    int status_ = -1;
};

// An Xvfb server on a display number it picks itself (-displayfd), so it is never one
// that another run, or another user, already has. DISPLAY names it while it lives.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "540x960x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                     "-nolisten", "tcp"},
            fds[1]);
        close(fds[1]);
        // Xvfb writes the number once it accepts clients; end of file means it gave up.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
    }
    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Process> server_;
    std::string name_;
};

}  // namespace bakehouse::testing
