#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Zorvik::Server {

// Time since the Unix epoch; every timer of the server reads it through this interface so tests can step it.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::chrono::milliseconds Now() const = 0;

    std::int64_t UnixSeconds() const;
};

// Wall time at start plus monotonic time since, so timers never run backwards when the system clock is set.
class SystemClock final : public IClock {
public:
    SystemClock();
    std::chrono::milliseconds Now() const override;

private:
    std::chrono::milliseconds startWall_;
    std::chrono::steady_clock::time_point startSteady_;
};

// Safe to read from the server thread while a test thread advances it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(std::chrono::milliseconds start = std::chrono::milliseconds(1'700'000'000'000));
    std::chrono::milliseconds Now() const override;
    void Advance(std::chrono::milliseconds delta);

private:
    std::atomic<std::int64_t> nowMs_;
};

}  // namespace Zorvik::Server
