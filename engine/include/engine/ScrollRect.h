#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"

namespace Zorvik::Engine {

// Scrolls content, a direct child, inside this object's rectangle (the viewport, clipped by a
// RectMask that Awake adds when missing; it catches the pointer everywhere inside, graphic or not,
// so drags and the wheel over click-through content reach it). Dragging moves the content, which
// keeps gliding with decelerating inertia after release; the wheel scrolls by scrollSensitivity per
// step. The content never leaves its bounds: content smaller than the viewport stays at its top-left.
//
// Normalised position: x 0 shows the content's left edge, 1 its right edge; y 1 shows its top, 0 its
// bottom. An axis whose content fits the viewport reads x 0 or y 1.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second of gliding
    float scrollSensitivity = 40;     // units per wheel step
    // The normalised position, after any frame in which the content moved.
    Event<Vec2> OnValueChanged;

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool Dragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;
    void Describe(WidgetInfo& info) const override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Extent {
        Rect content;  // in the viewport's local space
        Vec2 viewport;
    };
    bool HasContent() const;
    Extent Measure() const;
    // Pointer travel from a to b in the viewport's local units, limited to the scrolling axes.
    Vec2 LocalTravel(Vec2 a, Vec2 b) const;
    // How far the content must move to sit inside its bounds.
    Vec2 ClampOffset() const;
    void MoveContentTo(Vec2 anchoredPosition);
    Vec2 ContentPosition() const;
    void Glide(float dt);

    bool dragging_ = false;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    Vec2 velocity_;
    Vec2 previousContent_;
    bool hasPrevious_ = false;
};

}  // namespace Zorvik::Engine
