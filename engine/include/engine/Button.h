#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace Zorvik::Engine {

// Fires OnClick when a press that began on it is released over it without a drag. With
// clickOnRelease it fires on every release over it instead, drag or not, while active and
// interactable. Subclasses extend the press and release handling by overriding and calling up.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;
    bool clickOnRelease = false;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void Describe(WidgetInfo& info) const override;

private:
    bool CanFire() const { return IsActiveAndEnabled() && IsInteractable(); }
};

}  // namespace Zorvik::Engine
