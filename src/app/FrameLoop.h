#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "backends/Backend.h"
#include "engine/Engine.h"

namespace Zorvik::App {

// What a run of frames took, in milliseconds: each frame's own work, and the gap since the frame before.
struct FrameTimes {
    std::vector<double> work;
    std::vector<double> gaps;
};

// Real-time frames, 60 a second: each pumps the window's input, runs the engine (drawing and presenting
// when there is a window) and then waits until the next frame is due, handling what the engine's wake
// sources (the game server's socket) bring meanwhile.
class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto FramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);
    // A longer gap (a suspended laptop, a debugger) counts as this much game time.
    static constexpr double MaxFrameSeconds = 0.25;

    FrameLoop(Engine::Engine& engine, Backends::Backend& backend);

    // One frame and the wait after it; false when the game or its window asked to end.
    bool Tick();

    // Runs after each frame, before the wait.
    std::function<void()> afterFrame;
    // When set, each frame adds its times here.
    FrameTimes* times = nullptr;

private:
    Engine::Engine& engine_;
    Backends::Backend& backend_;
    Clock::time_point last_;
};

}  // namespace Zorvik::App
