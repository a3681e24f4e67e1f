#pragma once

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"

namespace Zorvik::Engine {

// Base of the widgets a player operates. While targetGraphic is set, the selectable owns that
// graphic's colour: normalColor, pressedColor while held, disabledColor while not interactable.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, and no CanvasGroup above it forbids interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void Describe(WidgetInfo& info) const override;

protected:
    void OnDisable() override;
    void LateUpdate() override;
    // True when the pointer of data is over this object or one of its descendants.
    bool PointerOver(const PointerEventData& data) const;

private:
    enum class Look { Unset, Normal, Pressed, Disabled };
    Look CurrentLook() const;

    bool pressed_ = false;
    Look applied_ = Look::Unset;
    Ref<Graphic> appliedTo_;
};

}  // namespace Zorvik::Engine
