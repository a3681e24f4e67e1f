/*
 * Adds a press animation and a tap sound to the base button, whose own handler still runs in each
 * override, after the animation or sound has been started.
 */
#include "ui/CustomButton.h"

#include "audio/AudioManager.h"
#include "engine/GameObject.h"

namespace Zorvik::UI {

void CustomButton::OnPointerDown(const Engine::PointerEventData& data) {
    if (canAnimate && IsInteractable()) {
        CentrePivot();
        ScaleTo(PressedScale, PressSeconds);
    }
    Button::OnPointerDown(data);
    isPressed = true;
}

void CustomButton::OnPointerUp(const Engine::PointerEventData& data) {
    // Unlike the press, this does not ask IsInteractable, so a button disabled while held still
    // returns to full size.
    if (canAnimate) ScaleTo({1, 1}, ReleaseSeconds);
    Button::OnPointerUp(data);
    isPressed = false;
}

void CustomButton::OnPointerClick(const Engine::PointerEventData& data) {
    // The sound comes before the base handler, so it has been requested whatever the click's
    // action then does to this button.
    if (IsActiveAndEnabled() && IsInteractable())
        if (auto* audio = Audio::AudioManager::Instance()) audio->PlayUITapSound();
    Button::OnPointerClick(data);
}

void CustomButton::CentrePivot() {
    if (pivotCentred_) return;
    pivotCentred_ = true;
    Engine::RectTransform& rect = gameObject()->Rect();
    constexpr Engine::Vec2 centre{0.5f, 0.5f};
    if (rect.pivot == centre) return;
    const Engine::Vec2 parentSize = gameObject()->ParentSize();
    const Engine::Vec2 middle = rect.LocalRect(parentSize).Size() * 0.5f;
    // The middle's place in the parent is measured before and after the pivot change and the
    // difference is added to the position: if it moves from x 100 to x 0, the position grows by
    // 100.
    const Engine::Vec2 before = rect.ToParent(parentSize).Apply(middle);
    rect.pivot = centre;
    // A pivot change only shifts the mapping, so moving the middle back moves everything back.
    rect.anchoredPosition = rect.anchoredPosition + before - rect.ToParent(parentSize).Apply(middle);
}

void CustomButton::ScaleTo(Engine::Vec2 scale, float seconds) {
    // A quick release would otherwise leave the press tween running, with two tweens writing the
    // same scale.
    scaleTween_.Kill();
    scaleTween_ = Engine::Tween::Scale(gameObject(), scale, seconds)
                      .SetEase(Engine::Ease::OutBack)
                      .SetIgnoreTimeScale();
}

}  // namespace Zorvik::UI
