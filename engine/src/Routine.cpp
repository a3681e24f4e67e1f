/*
 * Turns each co_await inside a routine into a recorded wait: the matching await_transform notes in
 * the promise what must happen first and suspends, and RoutineRunner later reads those notes to
 * decide when to resume.
 */
#include "engine/Routine.h"

#include "engine/Time.h"

namespace Zorvik::Engine {

namespace {
// Every wait lasts at least until the next frame, so a routine never spins within one frame.
long long NextFrameNumber() { return Time::frameCount() + 1; }
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    resumeFrame = NextFrameNumber();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = WaitKind::ScaledTime;
    resumeFrame = NextFrameNumber();
    resumeAt = Time::time() + s.value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    wait = WaitKind::RealTime;
    resumeFrame = NextFrameNumber();
    resumeAt = Time::unscaledTime() + s.value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Until u) {
    wait = WaitKind::Until;
    resumeFrame = NextFrameNumber();
    condition = std::move(u.condition);
    return {};
}

// RoutineRunner::Ready tests EndOfFrame before it looks at resumeFrame, so none is set.
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    return {};
}

// The promise takes over the child's handle; the runner destroys it when the child ends, and the
// destructor below covers a parent that is dropped before then.
std::suspend_always Routine::promise_type::await_transform(Routine&& routine) {
    wait = WaitKind::Child;
    child = routine.Release();
    return {};
}

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

}  // namespace Zorvik::Engine
