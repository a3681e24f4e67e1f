/*
 * Computes a rectangle in the parent's space from anchors, pivot, size and offset, and a transform
 * that turns and scales around the pivot. Stretch, Center and Anchor merely set the fields; both
 * results are computed from them on each call.
 */
#include "engine/RectTransform.h"

namespace Zorvik::Engine {

Rect RectTransform::LocalRect(Vec2 parentSize) const {
    const Vec2 anchorLow = anchorMin * parentSize;
    const Vec2 anchorHigh = anchorMax * parentSize;
    // sizeDelta adds to the anchor span: anchors 0 and 1 in a parent 100 wide with sizeDelta -30
    // give 70.
    const Vec2 size = anchorHigh - anchorLow + sizeDelta;
    const Vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    const Vec2 origin = pivotPosition - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

Affine2D RectTransform::ToParent(Vec2 parentSize) const {
    const Rect rect = LocalRect(parentSize);
    const Vec2 pivotOffset = rect.Size() * pivot;
    const Vec2 pivotPosition = rect.Min() + pivotOffset;
    // Applied right to left: pivot to the origin, scale, rotate, then move into place.
    return Affine2D::Translate(pivotPosition) * Affine2D::Rotate(rotation) * Affine2D::Scale(localScale) *
           Affine2D::Translate(pivotOffset * -1);
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    // With left 10, right 20 and parent width 100, the pivot lands at 50 - 5 = 45 and the width is
    // 70, so the left edge is 45 - 35 = 10.
    anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
}

void RectTransform::Center(Vec2 size, Vec2 offset) { Anchor({0.5f, 0.5f}, size, offset); }

void RectTransform::Anchor(Vec2 anchor, Vec2 size, Vec2 offset) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
}

}  // namespace Zorvik::Engine
