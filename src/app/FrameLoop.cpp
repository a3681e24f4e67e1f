/*
 * Runs one real-time frame at a time: input and pause changes reach the engine before it advances,
 * and presenting, the hook and the timings follow before the wait.
 */
#include "app/FrameLoop.h"

#include <algorithm>

namespace Zorvik::App {

FrameLoop::FrameLoop(Engine::Engine& engine, Backends::Backend& backend)
    : engine_(engine), backend_(backend), last_(Clock::now()) {}

bool FrameLoop::Tick() {
    if (engine_.QuitRequested()) return false;
    const auto frameStart = Clock::now();
    const double gap = std::chrono::duration<double>(frameStart - last_).count();
    // Only the engine's step is capped: after a stall of 2 s it advances 0.25 s, while the
    // recorded gap is still 2000 ms.
    const double delta = std::min(gap, MaxFrameSeconds);
    last_ = frameStart;
    if (!backend_.PumpEvents(engine_.GetInput())) return false;
    if (const auto paused = backend_.TakePauseChange()) engine_.SetApplicationPaused(*paused);
    Engine::IRenderer* renderer = backend_.Headless() ? nullptr : &backend_.Renderer();
    engine_.Frame(delta, renderer);
    if (renderer) backend_.Present();
    if (afterFrame) afterFrame();
    if (times) {
        times->work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        times->gaps.push_back(gap * 1000);
    }
    engine_.WaitUntil(frameStart + FramePeriod);
    return !engine_.QuitRequested();
}

}  // namespace Zorvik::App
