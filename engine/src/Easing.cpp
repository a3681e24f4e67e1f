/*
 * Turns linear progress into eased progress. Evaluate clamps t to 0..1 and then picks the curve,
 * so the helpers need not handle other input. Most curves are built from one base shape: the
 * opposite end is its mirror, 1 - f(1 - t), and the two-sided form joins two half-size copies at t
 * = 0.5. The back and elastic curves leave 0..1 on the way, so callers must accept such results.
 */
#include "engine/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zorvik::Engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float Power(float t, int n) {
    float result = 1;
    for (int i = 0; i < n; ++i) result *= t;
    return result;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
// The second half mirrors the first: for n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) { return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2; }

// The formula gives 1/1024 at t = 0, so the start is set to 0 explicitly.
float InExpo(float t) { return t <= 0 ? 0 : std::exp2(10 * t - 10); }
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); }
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
}

float InBack(float t) {
    constexpr float s = BackOvershoot;
    return t * t * ((s + 1) * t - s);
}
float OutBack(float t) { return 1 - InBack(1 - t); }
float InOutBack(float t) {
    // The wider swing keeps each half's overshoot as large as the plain curve's.
    constexpr float s = BackOvershoot * 1.525f;
    const float u = 2 * t;
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    // v runs from -1 to 0 in the second half. Both formulas give 0.5 where the halves meet, and v
    // = 0 gives 1.
    const float v = u - 2;
    return (v * v * ((s + 1) * v + s) + 2) / 2;
}

float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float period = 0.3f;
    // The quarter-period shift puts the sine at -1 when t = 1, so the swing, which doubles with
    // every tenth of t, arrives at 1.
    return -std::exp2(10 * t - 10) * std::sin((t - 1 - period / 4) * (2 * Pi) / period);
}
float OutElastic(float t) { return 1 - InElastic(1 - t); }
float InOutElastic(float t) { return t < 0.5f ? InElastic(2 * t) / 2 : 1 - InElastic(2 - 2 * t) / 2; }

// Four parabolas of equal curvature, each reaching 1 where it meets the next, because k equals d *
// d. Their low points after the first are 0.75, 0.9375 and 0.984375. For t = 0.5 the second
// applies: t becomes about -0.0455, and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? InBounce(2 * t) / 2 : 1 - InBounce(2 - 2 * t) / 2; }

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * Pi)) / 2;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    // An ease value outside the cases above falls back to the clamped linear progress.
    return t;
}

}  // namespace Zorvik::Engine
