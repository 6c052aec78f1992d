#include "engine/routine.hpp"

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
    Resume(id);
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

void Scheduler::RunDue(double now) {
    nowMicros_ = std::llround(now * 1e6);
    std::vector<Wake> due;
    while (!wakes_.empty() && wakes_.top().at <= nowMicros_) {
        due.push_back(wakes_.top());
        wakes_.pop();
    }
    for (const Wake& wake : due) Resume(wake.id);
}

double Scheduler::NextWake() const {
    // Entries of stopped routines may linger in the queue; an early wake-up for one costs
    // one empty pass, which is cheaper than searching the heap on every stop.
    return wakes_.empty() ? -1 : static_cast<double>(wakes_.top().at) / 1e6;
}

void Scheduler::ScheduleAfter(RoutineId id, double seconds) {
    wakes_.push({nowMicros_ + std::llround(seconds * 1e6), id, id});
}

void Scheduler::Resume(RoutineId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;  // stopped while it waited
    Routine::Handle handle = it->second.handle;
    const RoutineId outer = std::exchange(resuming_, id);
    handle.resume();
    resuming_ = outer;
    auto after = running_.find(id);
    if (after == running_.end()) {
        handle.destroy();  // stopped during its own pass
    } else if (handle.done()) {
        running_.erase(after);
        handle.destroy();
    }
}

}  // namespace engine
