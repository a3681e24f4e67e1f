#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Zorvik::Engine {

class GameObject;
using RoutineId = std::uint64_t;

// What the automation interface reports of an object; each widget fills in its part.
struct WidgetInfo {
    std::string type;                 // widget kind ("Label", "Button", ...); empty for a plain object
    std::optional<std::string> text;  // labels and inputs, as shown
    bool interactable = true;
    std::optional<float> fill;
    std::optional<std::string> sprite;
};

// Behaviour attached to a GameObject. The engine calls Awake once when the object is first active,
// OnEnable/OnDisable as it becomes active and enabled or stops being so, Start before its first
// Update, Update and LateUpdate every frame, OnDestroy when destroyed.
class Component : public Object {
public:
    // What drawing does with a component, so that a frame need not ask each one for its type.
    enum class DrawRole : std::uint8_t { None, Graphic, CanvasGroup, RectMask };

    Component() = default;
    ~Component() override;

    DrawRole GetDrawRole() const { return drawRole_; }

    GameObject* gameObject() const { return gameObject_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return destroyPending_; }

    // Runs the routine at once up to its first wait; it ends when this component is disabled or
    // destroyed, or its object deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    virtual void Describe(WidgetInfo& /*info*/) const {}

protected:
    explicit Component(DrawRole role) : drawRole_(role) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    GameObject* gameObject_ = nullptr;
    DrawRole drawRole_ = DrawRole::None;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool heldBack_ = false;
};

}  // namespace Zorvik::Engine
