/*
 * Wraps a C++20 coroutine in a move-only owner that a scheduler advances step by step. Every
 * co_await passes through the promise's await_transform and suspends, so control returns to
 * whoever resumed the handle. The promise carries the wait state, which the scheduler can reach
 * through that handle.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Zorvik::Engine {

// What a routine can wait for: co_await NextFrame{}, Seconds{0.5}, RealSeconds{5}, Until{pred},
// EndOfFrame{}, or another Routine (which then runs to its end first).
struct NextFrame {};
struct Seconds {
    double value;
};
struct RealSeconds {
    double value;
};
struct Until {
    std::function<bool()> condition;
};
struct EndOfFrame {};

// A timed routine: a C++20 coroutine resumed by the engine once per frame while its wait holds.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, EndOfFrame, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        long long resumeFrame = 0;
        std::function<bool()> condition;
        Handle child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // The body does not run until the first resume; calling a routine only creates its frame.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the finished frame alive so done() and error can still be read; it must then be
        // destroyed explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The exception is stored instead of leaving resume(), so the resumer has to look at
        // error.
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(Until u);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(Routine&& child);
        ~promise_type();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // An empty routine counts as done.
    bool Done() const { return !handle_ || handle_.done(); }
    // Gives up ownership: the caller must destroy the handle, and this object becomes empty.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace Zorvik::Engine
