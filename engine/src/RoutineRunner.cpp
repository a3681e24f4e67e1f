/*
 * Keeps the list of running coroutines and resumes each one whose recorded wait is over. Start
 * runs a new routine up to its first wait; after that Resume walks the list, in an ordinary or an
 * end-of-frame pass, and Step does the resuming, child routines first. Ended entries just lose
 * their handle, and Compact erases them once Resume is not walking the list by index. The stepping
 * flag keeps a routine from being destroyed from inside its own code.
 */
#include "engine/RoutineRunner.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/Time.h"

namespace Zorvik::Engine {

namespace {

void ReportFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[E] routine ended by an exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[E] routine ended by an unknown exception\n");
    }
}

}  // namespace

RoutineRunner::~RoutineRunner() {
    for (Running& r : routines_) Destroy(r);
}

RoutineId RoutineRunner::Start(Component* owner, Routine routine) {
    const RoutineId id = ++lastId_;
    routines_.push_back({id, Ref<Component>(owner), owner, routine.Release()});
    const std::size_t index = routines_.size() - 1;
    routines_[index].stepping = true;
    const bool finished = Step(routines_[index].handle, false);
    // The routine may have started or stopped others during Step, which can move or erase entries,
    // so it is looked up by id and not by index.
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const Running& r) { return r.id == id; });
    if (it == routines_.end()) return id;
    it->stepping = false;
    if (finished || it->stopRequested) Destroy(*it);
    return id;
}

template <class Match>
void RoutineRunner::StopWhere(Match&& match) {
    for (Running& r : routines_) {
        if (!match(r)) continue;
        // A routine cannot be destroyed while it runs; it ends when it next suspends.
        if (r.stepping)
            r.stopRequested = true;
        else
            Destroy(r);
    }
    if (!resuming_) Compact();
}

void RoutineRunner::Stop(RoutineId id) {
    StopWhere([id](const Running& r) { return r.id == id; });
}

void RoutineRunner::StopAll(const Component* owner) {
    StopWhere([owner](const Running& r) { return r.ownerKey == owner; });
}

void RoutineRunner::Resume(bool endOfFrame) {
    resuming_ = true;
    // size() is read anew each time round, so routines started during the pass are visited as
    // well; resumeFrame holds back those that have just begun a timed wait.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].handle) continue;
        if (!routines_[i].owner) {
            Destroy(routines_[i]);
            continue;
        }
        const RoutineId id = routines_[i].id;
        routines_[i].stepping = true;
        const bool finished = Step(routines_[i].handle, endOfFrame);
        // Starting a routine may have grown the list; find this one again by its id.
        auto it =
            std::find_if(routines_.begin(), routines_.end(), [id](const Running& r) { return r.id == id; });
        it->stepping = false;
        if (finished || it->stopRequested) Destroy(*it);
    }
    resuming_ = false;
    Compact();
}

bool RoutineRunner::Ready(Routine::promise_type& p, bool endOfFrame) {
    if (p.wait == Routine::WaitKind::EndOfFrame) return endOfFrame;
    if (p.wait == Routine::WaitKind::None) return true;
    if (endOfFrame || Time::frameCount() < p.resumeFrame) return false;
    switch (p.wait) {
        case Routine::WaitKind::ScaledTime:
            // The small margin keeps rounding in the clock from costing the routine a whole extra
            // frame.
            return Time::time() >= p.resumeAt - 1e-9;
        case Routine::WaitKind::RealTime:
            return Time::unscaledTime() >= p.resumeAt - 1e-9;
        case Routine::WaitKind::Until:
            return !p.condition || p.condition();
        default:
            return true;
    }
}

// Returns true once the coroutine has finished, leaving its destruction to the caller. A child
// that ends lets the parent go on in the same call, and a newly awaited child starts at once
// instead of a frame later. An exception in a child is reported when that child ends, and the
// parent then continues as usual.
bool RoutineRunner::Step(Routine::Handle handle, bool endOfFrame) {
    Routine::promise_type& p = handle.promise();
    while (true) {
        if (p.wait == Routine::WaitKind::Child) {
            if (!p.child.done() && !Step(p.child, endOfFrame)) return false;
            p.child.destroy();
            p.child = {};
        } else if (!Ready(p, endOfFrame)) {
            return false;
        }
        // Cleared before resume(), since the coroutine records its next wait during that call.
        p.wait = Routine::WaitKind::None;
        p.condition = nullptr;
        handle.resume();
        if (handle.done()) {
            if (p.error) ReportFailure(p.error);
            return true;
        }
        if (p.wait != Routine::WaitKind::Child) return false;
    }
}

void RoutineRunner::Destroy(Running& r) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
}

void RoutineRunner::Compact() {
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

}  // namespace Zorvik::Engine

namespace Zorvik::Engine {

std::size_t RoutineRunner::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return r.handle; }));
}

}  // namespace Zorvik::Engine
