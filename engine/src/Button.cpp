/*
 * Turns pointer events into OnClick: clickOnRelease selects whether pointer-up or the click event
 * fires it, and as the two tests are opposite, one setting never enables both.
 */
#include "engine/Button.h"

namespace Zorvik::Engine {

void Button::OnPointerDown(const PointerEventData& data) { Selectable::OnPointerDown(data); }

void Button::OnPointerUp(const PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (clickOnRelease && CanFire() && PointerOver(data)) OnClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!clickOnRelease && CanFire()) OnClick.Invoke();
}

void Button::Describe(WidgetInfo& info) const {
    Selectable::Describe(info);
    info.type = "Button";
}

}  // namespace Zorvik::Engine
