/*
 * Moves a content object inside a viewport by drag, wheel or glide. The pointer handlers set the
 * content's anchoredPosition directly; LateUpdate then measures the drag speed or, with no drag
 * under way, lets Glide carry that speed on. Drags, wheel turns and glides all end with the
 * correction from ClampOffset, which closes gaps at the edges. The methods that measure or move
 * the content need HasContent to be true first.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Time.h"

namespace Zorvik::Engine {

namespace {

// Offset that brings a span [start, start + length) inside [0, view): spans shorter than the view
// align with its start.
float AxisOffset(float start, float length, float view) {
    if (length <= view) return -start;
    if (start > 0) return -start;
    // With a view of 100, a length of 300 and a start of -250, the far end shows a gap of 50, so
    // the offset is 50 and the start becomes -200.
    if (start < view - length) return view - length - start;
    return 0;
}

float Damp(float speed, float factor) {
    const float damped = speed * factor;
    // Scaling alone would take very long to reach zero, so speeds under one unit per second are
    // cut to a stop.
    return std::fabs(damped) < 1 ? 0 : damped;
}

}  // namespace

Vec2 ScrollRect::NormalizedPosition() const {
    if (!HasContent()) return {0, 1};
    const Extent e = Measure();
    const float spareX = e.content.width - e.viewport.x;
    const float spareY = e.content.height - e.viewport.y;
    // x runs from 0 at the left to 1 at the right, y from 1 at the top to 0 at the bottom. Content
    // 300 high at -50 in a view of 100 gives 1 - 50 / 200 = 0.75.
    return {spareX > 0 ? -e.content.x / spareX : 0, spareY > 0 ? 1 + e.content.y / spareY : 1};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (!HasContent()) return;
    const Extent e = Measure();
    const float x = std::clamp(position.x, 0.0f, 1.0f);
    const float y = std::clamp(position.y, 0.0f, 1.0f);
    const float left = -x * std::max(0.0f, e.content.width - e.viewport.x);
    const float top = (y - 1) * std::max(0.0f, e.content.height - e.viewport.y);
    content->Rect().anchoredPosition = ContentPosition() + Vec2{left - e.content.x, top - e.content.y};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !HasContent()) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = data.pressPosition;
    dragStartContent_ = ContentPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_ || !HasContent()) return;
    // Worked out from the start of the drag and not step by step, so a pointer that overshot the
    // end must come back the same distance before the content follows.
    MoveContentTo(dragStartContent_ + LocalTravel(dragStartPointer_, data.position));
    MoveContentTo(ContentPosition() + ClampOffset());
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !HasContent()) return;
    // If a single axis is on, the stronger wheel direction drives it, so a plain wheel can scroll
    // a horizontal list.
    Vec2 wheel = data.scroll;
    if (vertical && !horizontal && std::fabs(wheel.x) > std::fabs(wheel.y)) wheel.y = wheel.x;
    // A wheel turned up or left moves towards the content's start.
    Vec2 travel{-wheel.x, wheel.y};
    if (horizontal && !vertical && std::fabs(wheel.y) > std::fabs(wheel.x)) travel.x = wheel.y;
    if (!horizontal) travel.x = 0;
    if (!vertical) travel.y = 0;
    velocity_ = {};
    MoveContentTo(ContentPosition() + travel * scrollSensitivity);
    MoveContentTo(ContentPosition() + ClampOffset());
}

void ScrollRect::Describe(WidgetInfo& info) const { info.type = "ScrollRect"; }

void ScrollRect::Awake() {
    if (!GetComponent<RectMask>()) gameObject()->AddComponent<RectMask>();
}

void ScrollRect::LateUpdate() {
    if (!HasContent()) return;
    const float dt = Time::unscaledDeltaTime();
    const Vec2 position = ContentPosition();
    if (dragging_) {
        if (hasPrevious_ && dt > 0) {
            const Vec2 frameVelocity = (position - previousContent_) * (1 / dt);
            // Smooths out jitter: with a dt of 0.02 the speed moves a fifth of the way to the
            // latest reading.
            velocity_ = Vec2::Lerp(velocity_, frameVelocity, std::min(1.0f, dt * 10));
        }
    } else {
        Glide(dt);
    }
    const Vec2 now = ContentPosition();
    if (hasPrevious_ && now != previousContent_) OnValueChanged.Invoke(NormalizedPosition());
    previousContent_ = now;
    hasPrevious_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

bool ScrollRect::HasContent() const {
    const GameObject* target = content.Get();
    return target && target->Parent() == gameObject();
}

ScrollRect::Extent ScrollRect::Measure() const {
    const GameObject* target = content.Get();
    return {target->Rect().LocalRect(gameObject()->Size()), gameObject()->Size()};
}

Vec2 ScrollRect::LocalTravel(Vec2 a, Vec2 b) const {
    const Affine2D toLocal = gameObject()->LocalToScreen().Inverse();
    // Subtracting two mapped points cancels the translation and leaves rotation and scale.
    const Vec2 travel = toLocal.Apply(b) - toLocal.Apply(a);
    return {horizontal ? travel.x : 0, vertical ? travel.y : 0};
}

Vec2 ScrollRect::ClampOffset() const {
    const Extent e = Measure();
    return {horizontal ? AxisOffset(e.content.x, e.content.width, e.viewport.x) : 0,
            vertical ? AxisOffset(e.content.y, e.content.height, e.viewport.y) : 0};
}

void ScrollRect::MoveContentTo(Vec2 anchoredPosition) { content->Rect().anchoredPosition = anchoredPosition; }

Vec2 ScrollRect::ContentPosition() const { return content->Rect().anchoredPosition; }

void ScrollRect::Glide(float dt) {
    if (!inertia) velocity_ = {};
    if (velocity_ != Vec2{} && dt > 0) {
        // decelerationRate is the share of speed kept per second: at 0.25, half a second keeps
        // half, however many frames it spans.
        const float factor = std::pow(decelerationRate, dt);
        velocity_ = {Damp(velocity_.x, factor), Damp(velocity_.y, factor)};
        MoveContentTo(ContentPosition() + velocity_ * dt);
    }
    const Vec2 offset = ClampOffset();
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    MoveContentTo(ContentPosition() + offset);
}

}  // namespace Zorvik::Engine
