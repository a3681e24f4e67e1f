#pragma once

#include "engine/Component.h"
#include "engine/Renderer.h"

namespace Zorvik::Engine {

// Passed to every Graphic while a frame is drawn.
struct DrawContext {
    IRenderer& renderer;
    float alpha = 1;  // product of the CanvasGroup alphas above the graphic
    // The graphic's object placed, as its LocalToScreen and Size give it, worked out once per object
    // on the way down the tree.
    Affine2D toScreen;
    Vec2 size;
};

// Anything drawn on screen. Graphics are drawn in tree order, so later siblings cover earlier ones;
// raycastTarget decides whether the graphic catches pointer events.
class Graphic : public Component {
public:
    Graphic() : Component(DrawRole::Graphic) {}

    Color color = Color::White();
    bool raycastTarget = true;

    virtual void Draw(DrawContext& context) = 0;
};

// Makes the children of its object draw and receive pointer events only inside its rectangle.
class RectMask : public Component {
public:
    RectMask() : Component(DrawRole::RectMask) {}
};

// Sorting layer of a tree of UI: roots with a higher order draw above and catch pointers first.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// Fades a subtree and can make it ignore the pointer.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(DrawRole::CanvasGroup) {}

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace Zorvik::Engine
