#pragma once
// Programs a test starts and ends: a child process stopped when the test is over, and a
// virtual X display of the test's own.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace bakehouse::testing {

inline bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// A child process that is ended when the test is over.
class Process {
public:
    // `keepOpen`: a descriptor the child inherits (all others are its own or standard).
    explicit Process(std::vector<std::string> arguments, int keepOpen = -1) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (keepOpen >= 0) posix_spawn_file_actions_adddup2(&actions, keepOpen, keepOpen);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }
    bool running() const { return pid_ > 0; }
    // Asks the program to quit as closing its window does, and waits for it.
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return status;
    }

private:
    pid_t pid_ = 0;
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
