/*
 * Tracks whether a widget is pressed and tints its target graphic to match. The pointer handlers
 * only set pressed_; LateUpdate turns that and IsInteractable into a look and applies its colour.
 */
#include "engine/Selectable.h"

#include "engine/GameObject.h"

namespace Zorvik::Engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the object itself and climbs to the root; a single enabled group that is not
    // interactable blocks everything below it.
    for (const GameObject* o = gameObject(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group && group->Enabled() && !group->interactable)
                return false;
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::Describe(WidgetInfo& info) const {
    info.type = "Selectable";
    info.interactable = IsInteractable();
}

void Selectable::OnDisable() { pressed_ = false; }

bool Selectable::PointerOver(const PointerEventData& data) const {
    for (const GameObject* o = data.hovered; o; o = o->Parent())
        if (o == gameObject()) return true;
    return false;
}

Selectable::Look Selectable::CurrentLook() const {
    if (!IsInteractable()) return Look::Disabled;
    return pressed_ ? Look::Pressed : Look::Normal;
}

void Selectable::LateUpdate() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    const Look look = CurrentLook();
    // The colour is written only when the look or the graphic changes, so a colour set elsewhere
    // stays until then.
    if (look == applied_ && graphic == appliedTo_.Get()) return;
    applied_ = look;
    appliedTo_ = graphic;
    switch (look) {
        case Look::Disabled:
            graphic->color = disabledColor;
            break;
        case Look::Pressed:
            graphic->color = pressedColor;
            break;
        default:
            graphic->color = normalColor;
            break;
    }
}

}  // namespace Zorvik::Engine
