#pragma once

namespace Zorvik::Engine {

// Shapes of the progress curve of a tween. Every curve maps 0 to 0 and 1 to 1; Back and Elastic
// leave the 0..1 range on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far Back curves swing past their ends.
inline constexpr float BackOvershoot = 1.70158f;

// Eased progress for a linear progress t, clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace Zorvik::Engine
