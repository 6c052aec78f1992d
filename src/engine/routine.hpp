#pragma once
// Timed routines as C++20 coroutines.
//
// A routine is a member function returning `Routine` that suspends with
// `co_await Wait{seconds}` or `co_await NextFrame{}`. `Component::StartCoroutine` runs
// its first pass at once, inside the call (eager start). After that the scheduler wakes
// it from a queue ordered by wake time, ties in start order. A wait counts from the
// moment it is awaited, and that moment is the pass's own wake time: a wake-up a few
// milliseconds late does not push the passes after it later, so routines that started
// together stay in step and wake the process once. A wake-up more than a wait late runs
// one pass, with no catch-up, and the next wait counts from then, because the game counts
// its work in passes rather than in elapsed time. Only wake-ups that the main loop put off
// on purpose, to share one wake-up of the process, are caught up: each of those passes runs,
// at the time of the wake-up. The scheduler owns the running routines; a routine dies with
// the component that started it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Scheduler;
class Component;

using RoutineId = std::uint64_t;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        RoutineId id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

private:
    friend class Scheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// Suspends the routine for `seconds` of engine time.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the first pass now and keeps the routine until it ends or its owner stops it.
    RoutineId Start(Routine routine, const Component* owner);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);

    // Resumes, in wake order, every routine due at `now` that was waiting before this
    // call; a routine that waits again inside the call is resumed at a later one. The
    // wake-ups due by `caughtUpTo`, which the loop put off to now, come first, every pass
    // of them: a routine whose wait ends by then again is resumed again, its waits counted
    // from when each pass was due (one waiting for the next frame is left to the frame).
    void RunDue(double now, double caughtUpTo = -1);

    double Now() const { return static_cast<double>(nowMicros_) / 1e6; }
    // Engine time of the next wake-up, or a negative value when nothing waits. With a
    // `gather` window, the latest wake-up within that many seconds of the first, so that
    // routines due a moment apart share one wake-up of the process.
    double NextWake(double gather = 0) const;
    std::size_t RunningCount() const { return running_.size(); }

private:
    friend struct Wait;
    friend struct NextFrame;
    struct Running {
        Routine::Handle handle;
        const Component* owner;
    };
    // Time is kept in whole microseconds, so waits of 0.1 s add up exactly and a test
    // that steps a fake clock by 0.1 s meets every pass on its tick.
    struct Wake {
        std::int64_t at;
        std::uint64_t order;  // the routine's start order breaks ties
        RoutineId id;
        bool nextFrame = false;  // waits for the next frame rather than for a time
        bool operator<(const Wake& other) const {
            return at != other.at ? at < other.at : order < other.order;
        }
    };

    void ScheduleAfter(RoutineId id, double seconds);
    void Resume(RoutineId id, std::int64_t dueMicros);

    std::int64_t nowMicros_ = 0;
    // The wake time of the pass that runs now (the moment its waits count from); outside
    // any pass, the time of the last RunDue.
    std::int64_t passMicros_ = 0;
    // While RunDue catches up: the last wake time it catches up to; -1 otherwise.
    std::int64_t caughtUpToMicros_ = -1;
    RoutineId nextId_ = 1;
    RoutineId resuming_ = 0;
    std::map<RoutineId, Running> running_;
    std::set<Wake> wakes_;
};

}  // namespace engine
