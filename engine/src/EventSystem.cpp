/*
 * Turns the pointer events, text and keys that Input holds for a frame into calls on handler
 * components. Process is the way in: pointer events are hit-tested against the object trees and go
 * to the nearest ancestor with a usable handler, then text and keys go to the selected object. A
 * press lives in members between events: PointerDown records its targets, PointerMove may turn it
 * into a drag, and EndPress reports the end and clears it. Handlers can destroy objects, so
 * targets are kept as Ref and fetched again after handlers have run.
 */
#include "engine/EventSystem.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Selectable.h"

namespace Zorvik::Engine {

namespace {

// Destruction is queued, so a component can still sit in its object's list while it is pending.
bool Usable(const Component& component) {
    return !component.IsDestroyPending() && component.IsActiveAndEnabled();
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components())
        if (dynamic_cast<Handler*>(component.get()) && Usable(*component)) return true;
    return false;
}

// The nearest object from start upwards with an active and enabled Handler.
template <class Handler>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* object = start; object; object = object->Parent())
        if (HasHandler<Handler>(*object)) return object;
    return nullptr;
}

// Calls every usable Handler on the object; a handler may add components or destroy things, so the
// targets are collected first and re-checked before each call.
template <class Handler, class Call>
void Execute(GameObject* object, Call&& call, bool onlyUsable = true) {
    // Callers pass the result of a search straight in, so finding no object simply means no call.
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->Components())
        if (dynamic_cast<Handler*>(component.get()) && (!onlyUsable || Usable(*component)))
            targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (!component || (onlyUsable && !Usable(*component))) continue;
        call(*dynamic_cast<Handler*>(component));
    }
}

// The object counts as its own descendant. A null object gives false, so a press on empty space
// lies outside the selection.
bool IsSelfOrDescendant(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Tests the component's own flag, not IsActiveAndEnabled as Usable does.
template <class T>
const T* EnabledComponent(const GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* t = dynamic_cast<const T*>(component.get()); t && t->Enabled() && !t->IsDestroyPending())
            return t;
    return nullptr;
}

// A drag or wheel handler catches the pointer over its whole rectangle, so a scroll view scrolls from
// anywhere in its viewport, click-through content and gaps included.
bool CatchesPointer(const GameObject& object) {
    for (const auto& component : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->Enabled() && graphic->raycastTarget && !graphic->IsDestroyPending())
            return true;
    }
    return HasHandler<IDragHandler>(object) || HasHandler<IScrollHandler>(object);
}

// Walks depth first in the order DrawTree draws, a parent before its children, and lets later hits
// overwrite earlier ones. Of two overlapping siblings the later one wins, as it is the one seen on
// top.
void RaycastTree(GameObject& object, Vec2 point, GameObject*& hit) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) return;
    // The group takes its whole subtree out of the search, not just its own object.
    if (const auto* group = EnabledComponent<CanvasGroup>(object); group && !group->blocksRaycasts) return;
    const bool inside = object.ContainsScreenPoint(point);
    if (inside && CatchesPointer(object)) hit = &object;
    // Children outside a mask are clipped and cannot be hit. Without a mask the walk goes on,
    // because a child may reach beyond its parent's rectangle.
    if (!inside && EnabledComponent<RectMask>(object)) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) RaycastTree(*object.Child(i), point, hit);
}

}  // namespace

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
    GameObject* hit = nullptr;
    // One hit is carried through all the roots, so a canvas drawn later covers those before it.
    for (GameObject* root : Engine::Current().RootsInDrawOrder()) RaycastTree(*root, screenPoint, hit);
    return hit;
}

bool EventSystem::IsInteractable(const GameObject* object) const {
    if (!object || !(HasHandler<IPointerDownHandler>(*object) || HasHandler<IPointerClickHandler>(*object)))
        return false;
    if (const auto* selectable = EnabledComponent<Selectable>(*object);
        selectable && !selectable->interactable)
        return false;
    // A single non-interactable group anywhere up to the root is enough to block the object.
    for (const GameObject* o = object; o; o = o->Parent())
        if (const auto* group = EnabledComponent<CanvasGroup>(*o); group && !group->interactable)
            return false;
    return true;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* previous = selected_.Get();
    if (previous == object) return;
    // Set before the handlers run, so that a deselect handler asking for the selection already
    // sees the new one.
    selected_ = object;
    // Passing false reaches disabled components too: Process deselects objects that have become
    // inactive, and they still have to end their editing.
    Execute<ISelectHandler>(
        previous, [](ISelectHandler& h) { h.OnDeselect(); }, false);
    // A deselect handler may itself have changed the selection, in which case this object is no
    // longer the one to tell.
    if (selected_.Get() == object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process(Input& input) {
    if (GameObject* selected = selected_.Get(); selected && !selected->ActiveInHierarchy())
        SetSelected(nullptr);
    for (const PointerEvent& event : input.FramePointerEvents()) {
        switch (event.type) {
            case PointerEvent::Type::Down:
                PointerDown(event.position);
                break;
            case PointerEvent::Type::Move:
                PointerMove(event.position);
                break;
            case PointerEvent::Type::Up:
                PointerUp(event.position);
                break;
            case PointerEvent::Type::Wheel:
                Wheel(event.position, event.wheel);
                break;
        }
    }
    // Comes after the pointer events, so a field clicked in this frame also receives the text
    // typed in it.
    RouteKeys(input);
}

PointerEventData EventSystem::MakeData(Vec2 position, Vec2 delta) const {
    PointerEventData data;
    data.position = position;
    data.pressPosition = pressPosition_;
    data.delta = delta;
    data.pressed = pressObject_.Get();
    data.dragging = dragging_;
    return data;
}

void EventSystem::PointerDown(Vec2 position) {
    // A press that never saw its release ends here, so its handlers are not left pressed.
    if (pressing_) EndPress(lastPosition_, false);
    GameObject* hit = Raycast(position);
    // A press outside the selected object and its descendants drops the selection before any press
    // handler runs.
    if (GameObject* selected = selected_.Get(); selected && !IsSelfOrDescendant(hit, selected))
        SetSelected(nullptr);

    pressing_ = true;
    dragging_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
    // A down handler anywhere up the chain is preferred to a click handler, even a nearer one.
    GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
    if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
    pressObject_ = press;
    // Found separately from the press target, so a button inside a scroll view can take the press
    // while the view takes the drag.
    dragObject_ = FindHandlerObject<IDragHandler>(hit);

    PointerEventData data = MakeData(position, {});
    data.hovered = hit;
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(Vec2 position) {
    const Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    if (!pressing_) return;
    GameObject* drag = dragObject_.Get();
    if (!drag) return;
    if (!dragging_) {
        // Measured from the press point rather than the last move, so many small moves add up to a
        // drag. Until then the press can still become a click.
        if ((position - pressPosition_).Length() <= DragThreshold) return;
        dragging_ = true;
        const PointerEventData begin = MakeData(position, delta);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    }
    const PointerEventData data = MakeData(position, delta);
    // Fetched again, as OnBeginDrag may have destroyed the object.
    Execute<IDragHandler>(dragObject_.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Vec2 position) {
    if (!pressing_) return;
    // A release at a new place counts as a move first, so a press with no move events in between
    // can still become a drag instead of a click.
    if (position != lastPosition_) PointerMove(position);
    EndPress(position, true);
}

// With allowClick false, for a press that was abandoned, there is no hit test and no click, but
// the up and end-drag handlers still run.
void EventSystem::EndPress(Vec2 position, bool allowClick) {
    GameObject* hit = allowClick ? Raycast(position) : nullptr;
    PointerEventData data = MakeData(position, {});
    data.hovered = hit;
    pressing_ = false;

    GameObject* press = pressObject_.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    press = pressObject_.Get();
    // The release must resolve to the object that was pressed: pressing one button and letting go
    // over another clicks neither. A drag rules out the click as well.
    if (allowClick && !dragging_ && press && FindHandlerObject<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (dragging_)
        Execute<IEndDragHandler>(dragObject_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });

    // Cleared last, since the click and end-drag decisions above still read these members.
    dragging_ = false;
    pressObject_ = nullptr;
    dragObject_ = nullptr;
}

void EventSystem::Wheel(Vec2 position, Vec2 amount) {
    GameObject* hit = Raycast(position);
    PointerEventData data = MakeData(position, {});
    data.scroll = amount;
    data.hovered = hit;
    Execute<IScrollHandler>(FindHandlerObject<IScrollHandler>(hit),
                            [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::RouteKeys(const Input& input) {
    if (!input.FrameText().empty())
        Execute<ITextInputHandler>(selected_.Get(),
                                   [&](ITextInputHandler& h) { h.OnTextInput(input.FrameText()); });
    // The selection is looked up for every key, because a key such as Tab may move it and the keys
    // after it belong to the new field.
    for (const Key key : input.FrameKeys()) {
        if (key == Key::Back) continue;
        Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnKey(key); });
    }
}

}  // namespace Zorvik::Engine
