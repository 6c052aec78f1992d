#include "state/save_writer.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "state/durable_file.hpp"

namespace bakehouse::SaveWriter {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How often a frame looks for answers while a write takes longer than a frame.
constexpr double kAnswerPollSeconds = 0.05;
constexpr auto kLongestUnflushed = std::chrono::seconds(60);
// A process reset (between tests) waits this long for writes a test left.
constexpr double kResetWaitSeconds = 60;

struct Queued {
    Write write;
    std::vector<std::function<void(bool)>> replaced;  // answered with this write
};

struct Answer {
    std::vector<std::function<void(bool)>> done;
    bool written = false;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable queued;
    std::condition_variable ended;
    std::deque<Queued> queue;
    bool writing = false;
    std::vector<Answer> answers;
    // The copies written without a flush, and when the last flush was.
    std::vector<fs::path> unflushed;
    bool flushSoon = false;
    Clock::time_point lastFlush{};
    bool flushedOnce = false;
    // Where no thread can be started (a browser build without threads), each write runs
    // in the call that queues it, as it did before there was a writer.
    bool onCaller = false;

    bool Idle() const { return queue.empty() && !writing; }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            queued.wait(lock, [this] { return !queue.empty(); });
            Queued next = std::move(queue.front());
            queue.pop_front();
            writing = true;
            lock.unlock();
            const bool written = next.write.write();
            lock.lock();
            next.replaced.push_back(std::move(next.write.done));
            answers.push_back({std::move(next.replaced), written});
            writing = false;
            ended.notify_all();
        }
    }
};

// Made once per process, and never destroyed: the thread may still be writing when the
// process ends after giving up on it. A child made by fork has no writer thread, so it
// makes its own.
Writer& writer() {
    static Writer* made = nullptr;
    static pid_t madeIn = 0;
    if (!made || madeIn != ::getpid()) {
        made = new Writer;
        madeIn = ::getpid();
        try {
            std::thread([w = made] { w->Run(); }).detach();
        } catch (const std::system_error& error) {
            made->onCaller = true;
            engine::Log::Warning(std::string("The save's writer has no thread of its own (") + error.what() +
                                 "); saves wait on the disk in the frame that makes them.");
        }
    }
    return *made;
}

void Deliver(std::vector<Answer> answers) {
    for (Answer& answer : answers)
        for (auto& done : answer.done)
            if (done) done(answer.written);
}

std::vector<Answer> TakeAnswers() {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    return std::exchange(w.answers, {});
}

// One routine at a time gives the answers at the frames of the scene it runs in.
bool& answering() {
    static bool running = false;
    return running;
}

engine::Routine GiveAnswers() {
    struct Running {
        Running() { answering() = true; }
        ~Running() { answering() = false; }
    } running;
    // A write usually ends before the next frame.
    co_await engine::NextFrame{};
    Deliver(TakeAnswers());
    while (Busy()) {
        co_await engine::Wait{kAnswerPollSeconds};
        Deliver(TakeAnswers());
    }
}

bool WaitIdle(double limitSeconds) {
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    if (w.ended.wait_for(lock, std::chrono::duration<double>(limitSeconds), [&w] { return w.Idle(); })) return true;
    char line[160];
    std::snprintf(line, sizeof line, "The save's writer had not finished after %g s; the game goes on without it.",
                  limitSeconds);
    engine::Log::Warning(line);
    return false;
}

const bool registered = [] {
    engine::RegisterProcessReset([] {
        WaitIdle(kResetWaitSeconds);
        TakeAnswers();
        Writer& w = writer();
        std::lock_guard lock(w.mutex);
        w.unflushed.clear();
        w.flushSoon = false;
        w.flushedOnce = false;
    });
    return true;
}();

}  // namespace

void Queue(Write write) {
    Writer& w = writer();
    if (w.onCaller) {
        const bool written = write.write();
        std::lock_guard lock(w.mutex);
        w.answers.push_back({{std::move(write.done)}, written});
    } else {
        std::lock_guard lock(w.mutex);
        const auto older = std::find_if(w.queue.begin(), w.queue.end(),
                                        [&write](const Queued& queued) { return queued.write.key == write.key; });
        if (older == w.queue.end()) {
            w.queue.push_back({std::move(write), {}});
        } else {
            older->replaced.push_back(std::move(older->write.done));
            older->write = std::move(write);
        }
        w.queued.notify_one();
    }
    engine::Scene* scene = engine::Scene::Active();
    if (scene && !answering()) scene->scheduler().Start(GiveAnswers(), nullptr);
}

bool WaitUntilWritten(double limitSeconds) { return WaitIdle(limitSeconds); }

bool Finish(double limitSeconds) {
    const bool ended = WaitIdle(limitSeconds);
    Deliver(TakeAnswers());
    if (!ended) return false;
    Writer& w = writer();
    std::vector<fs::path> unflushed;
    {
        std::lock_guard lock(w.mutex);
        unflushed = std::exchange(w.unflushed, {});
    }
    std::string error;
    if (!unflushed.empty() && !FlushFilesDurably(unflushed, &error))
        engine::Log::Warning("A copy of the save may not have reached the disk: " + error);
    return true;
}

bool Busy() {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    return !w.Idle() || !w.answers.empty();
}

bool FlushDue() {
    Writer& w = writer();
    std::vector<fs::path> unflushed;
    {
        std::lock_guard lock(w.mutex);
        const Clock::time_point now = Clock::now();
        if (w.flushedOnce && !w.flushSoon && now - w.lastFlush < kLongestUnflushed) return false;
        w.flushSoon = false;
        w.flushedOnce = true;
        w.lastFlush = now;
        unflushed = std::exchange(w.unflushed, {});
    }
    // Older writes of other files; this one's own are flushed as it writes. A failure here
    // is only a copy left to the system's own write-back, so it is not kept as a failure.
    FlushFilesDurably(unflushed);
    return true;
}

void NoteUnflushed(std::span<const fs::path> files) {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    for (const fs::path& file : files)
        if (std::find(w.unflushed.begin(), w.unflushed.end(), file) == w.unflushed.end()) w.unflushed.push_back(file);
}

void FlushSoon() {
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    w.flushSoon = true;
}

}  // namespace bakehouse::SaveWriter
