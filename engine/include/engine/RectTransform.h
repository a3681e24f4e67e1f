#pragma once

#include "engine/Types.h"

namespace Zorvik::Engine {

// Placement of an object inside its parent's rectangle. Anchors and pivot are fractions of the
// parent's and own size, (0,0) top-left, (1,1) bottom-right. anchoredPosition is the pivot's offset
// from the anchor point; sizeDelta adds to the size the anchors span.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0;  // degrees, clockwise on screen

    // Own rectangle in the parent's local space, given the parent's size.
    Rect LocalRect(Vec2 parentSize) const;
    // Maps own local coordinates (0,0 = own top-left corner) into the parent's local coordinates.
    Affine2D ToParent(Vec2 parentSize) const;

    void SetSize(Vec2 size) { sizeDelta = size; }
    // Fill the parent, keeping the given margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Fixed size centred at an offset from the parent's centre.
    void Center(Vec2 size, Vec2 offset = {});
    // Fixed size with the given anchor point and pivot at the same fraction.
    void Anchor(Vec2 anchor, Vec2 size, Vec2 offset = {});
};

}  // namespace Zorvik::Engine
