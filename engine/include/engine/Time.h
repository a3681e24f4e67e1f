#pragma once

namespace Zorvik::Engine {

// Frame clock of the running engine. Game time is scaled by timeScale; unscaled time is not.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long long frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);

    // Called by the engine at the start of each frame with the real seconds since the last one.
    void Advance(double realDelta);

    float delta = 0;
    float unscaledDelta = 0;
    double scaledTotal = 0;
    double unscaledTotal = 0;
    long long frames = 0;
    float scale = 1;
};

}  // namespace Zorvik::Engine
