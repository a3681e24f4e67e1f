#pragma once

#include <string_view>

#include "engine/Input.h"
#include "engine/Types.h"

namespace Zorvik::Engine {

class GameObject;

// What the event system knows about the pointer when it calls a handler.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;                     // movement since the previous pointer event
    Vec2 scroll;                    // wheel amount, for IScrollHandler
    GameObject* pressed = nullptr;  // the object that took the current press, if any
    // The top-most raycast target under position, for down, up, click and scroll calls.
    GameObject* hovered = nullptr;
    bool dragging = false;
};

// Interfaces a component implements to receive pointer input. The event system calls the handlers of
// the nearest object, from the raycast hit upwards, that has an active and enabled one.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

// Told when its object becomes or stops being the event system's selected object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

// Receives the frame's typed text and editing keys while its object is selected.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(Key key) = 0;
};

}  // namespace Zorvik::Engine
