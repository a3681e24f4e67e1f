/*
 * Reads go to the clock of the current engine, which Advance moves on by one frame per call,
 * keeping scaled and unscaled time side by side.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace Zorvik::Engine {

namespace {
Time& Clock() { return Engine::Current().Clock(); }
}  // namespace

float Time::deltaTime() { return Clock().delta; }
float Time::unscaledDeltaTime() { return Clock().unscaledDelta; }
double Time::time() { return Clock().scaledTotal; }
double Time::unscaledTime() { return Clock().unscaledTotal; }
double Time::realtimeSinceStartup() { return Clock().unscaledTotal; }
long long Time::frameCount() { return Clock().frames; }
float Time::timeScale() { return Clock().scale; }
void Time::SetTimeScale(float scale) { Clock().scale = scale < 0 ? 0 : scale; }

void Time::Advance(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDelta = static_cast<float>(realDelta);
    delta = unscaledDelta * scale;
    // The totals add the double, not the rounded float delta, so rounding doesn't pile up over
    // many frames.
    unscaledTotal += realDelta;
    scaledTotal += realDelta * scale;
    ++frames;
}

}  // namespace Zorvik::Engine
