#pragma once

#include "engine/Button.h"
#include "engine/Tween.h"
#include "engine/Types.h"

namespace Zorvik::UI {

// A button that shrinks a little while held and springs back on release, and plays the tap sound
// when clicked.
class CustomButton : public Engine::Button {
public:
    static constexpr Engine::Vec2 PressedScale{0.92f, 0.92f};
    static constexpr float PressSeconds = 0.1f;
    static constexpr float ReleaseSeconds = 0.15f;

    bool canAnimate = true;
    bool isPressed = false;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnPointerClick(const Engine::PointerEventData& data) override;

private:
    // The scale tweens run around the pivot, so it must be the centre for the button to shrink in place.
    void CentrePivot();
    void ScaleTo(Engine::Vec2 scale, float seconds);

    bool pivotCentred_ = false;
    Engine::TweenHandle scaleTween_;
};

}  // namespace Zorvik::UI
