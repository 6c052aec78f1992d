#pragma once
// What a window benchmark reads about its own process, from /proc: CPU time, wake-ups of
// every thread, private memory; and a sampler thread that reads them over a stretch.

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace bench {

// The clock SDL's performance counter reads on Linux, so frame records and samples share
// one time line.
inline double Monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A "Name: value" line of a /proc file, as a number.
inline double ProcValue(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1));
    return 0;
}

struct Usage {
    double at = 0;
    double cpuSeconds = 0;  // user and system, every thread
    double wakeUps = 0;     // context switches of every thread: each is a sleep ended or cut short
};

// To the nanosecond: /proc counts in ticks of 10 ms, too coarse for a floor of a few
// milliseconds a second.
inline double CpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// Threads that ended took their counts with them; the stretches measured are long after
// start-up, when the threads that remain are the ones that run.
inline double WakeUps() {
    double total = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.') continue;
            const std::string status = std::string("/proc/self/task/") + task->d_name + "/status";
            total += ProcValue(status, "voluntary_ctxt_switches") + ProcValue(status, "nonvoluntary_ctxt_switches");
        }
        closedir(tasks);
    }
    return total;
}

inline Usage Now() { return {Monotonic(), CpuSeconds(), WakeUps()}; }

// Private_Clean + Private_Dirty: pages no other process shares with this one.
inline double PrivateMegabytes() {
    return (ProcValue("/proc/self/smaps_rollup", "Private_Clean") + ProcValue("/proc/self/smaps_rollup", "Private_Dirty")) /
           1024;
}

struct Stretch {
    double seconds = 0;
    double cpuPercent = 0;   // of one core
    double wakesPerSecond = 0;
    double privateMegabytes = 0;  // at its end
};

// Samples `seconds` of this process after `settle` seconds, on a thread of its own that
// sleeps in between; `Join()` gives the figures.
class Sampler {
public:
    Sampler(double settle, double seconds)
        : thread_([this, settle, seconds] {
              std::this_thread::sleep_for(std::chrono::duration<double>(settle));
              const Usage from = Now();
              std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
              const Usage to = Now();
              stretch_.seconds = to.at - from.at;
              stretch_.cpuPercent = 100 * (to.cpuSeconds - from.cpuSeconds) / stretch_.seconds;
              stretch_.wakesPerSecond = (to.wakeUps - from.wakeUps) / stretch_.seconds;
              stretch_.privateMegabytes = PrivateMegabytes();
          }) {}
    Stretch Join() {
        thread_.join();
        return stretch_;
    }

private:
    Stretch stretch_;
    std::thread thread_;
};

}  // namespace bench
