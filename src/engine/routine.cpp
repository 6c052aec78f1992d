#include "engine/routine.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("A routine stopped on an exception: ") + error.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception.");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->ScheduleAfter(handle.promise().id, seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    // Due at once, but only routines waiting before a RunDue call are resumed by it,
    // so this wakes at the next frame.
    handle.promise().scheduler->ScheduleAfter(handle.promise().id, 0);
}

Scheduler::~Scheduler() {
    for (auto& [id, running] : running_) running.handle.destroy();
}

RoutineId Scheduler::Start(Routine routine, const Component* owner) {
    Routine::Handle handle = routine.release();
    const RoutineId id = nextId_++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    running_.emplace(id, Running{handle, owner});
    // Started inside another pass, its waits count from that pass's wake time too.
    Resume(id, resuming_ ? passMicros_ : nowMicros_);
    return id;
}

void Scheduler::Stop(RoutineId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    Routine::Handle handle = it->second.handle;
    running_.erase(it);
    // A routine that stops itself mid-pass is freed once its pass has returned.
    if (id == resuming_) return;
    handle.destroy();
}

void Scheduler::StopAll(const Component* owner) {
    std::vector<RoutineId> owned;
    for (const auto& [id, running] : running_)
        if (running.owner == owner) owned.push_back(id);
    for (RoutineId id : owned) Stop(id);
}

void Scheduler::RunDue(double now, double caughtUpTo) {
    nowMicros_ = passMicros_ = std::llround(now * 1e6);
    if (caughtUpTo >= 0) {
        caughtUpToMicros_ = std::min<std::int64_t>(nowMicros_, std::llround(caughtUpTo * 1e6));
        auto next = wakes_.begin();
        while (next != wakes_.end() && next->at <= caughtUpToMicros_) {
            if (next->nextFrame) {
                ++next;
                continue;
            }
            const Wake wake = wakes_.extract(next).value();
            Resume(wake.id, wake.at);
            next = wakes_.upper_bound(wake);
        }
        caughtUpToMicros_ = -1;
    }
    std::vector<Wake> due;
    while (!wakes_.empty() && wakes_.begin()->at <= nowMicros_) due.push_back(wakes_.extract(wakes_.begin()).value());
    for (const Wake& wake : due) Resume(wake.id, wake.at);
    passMicros_ = nowMicros_;
}

double Scheduler::NextWake(double gather) const {
    // Entries of stopped routines may linger in the queue; an early wake-up for one costs
    // one empty pass, which is cheaper than searching the queue on every stop.
    if (wakes_.empty()) return -1;
    const std::int64_t last = wakes_.begin()->at + std::llround(gather * 1e6);
    std::int64_t wake = wakes_.begin()->at;
    for (auto it = wakes_.begin(); it != wakes_.end() && it->at <= last; ++it) wake = it->at;
    return static_cast<double>(wake) / 1e6;
}

void Scheduler::ScheduleAfter(RoutineId id, double seconds) {
    const std::int64_t wait = std::llround(seconds * 1e6);
    std::int64_t at = (resuming_ == id ? passMicros_ : nowMicros_) + wait;
    // More than a whole wait late: one pass now, and the next wait counts from here. A pass
    // that is caught up waits on: a later one is caught up too, or is the late pass.
    if (wait > 0 && at <= nowMicros_ && caughtUpToMicros_ < 0) at = nowMicros_ + wait;
    wakes_.insert({at, id, id, wait == 0});  // ids count up in start order
}

void Scheduler::Resume(RoutineId id, std::int64_t dueMicros) {
    auto it = running_.find(id);
    if (it == running_.end()) return;  // stopped while it waited
    Routine::Handle handle = it->second.handle;
    const RoutineId outer = std::exchange(resuming_, id);
    const std::int64_t outerPass = std::exchange(passMicros_, dueMicros);
    handle.resume();
    resuming_ = outer;
    passMicros_ = outerPass;
    auto after = running_.find(id);
    if (after == running_.end()) {
        handle.destroy();  // stopped during its own pass
    } else if (handle.done()) {
        running_.erase(after);
        handle.destroy();
    }
}

}  // namespace engine
