#pragma once

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"
#include "engine/Types.h"

namespace Zorvik::Engine {

class GameObject;

// Routes the pointer to the top-most raycast target and keys to the selected object. One pointer:
// a press goes to the nearest down handler (or click handler) above the hit; moving beyond
// DragThreshold hands the gesture to the nearest drag handler, which then suppresses the click.
class EventSystem {
public:
    static constexpr float DragThreshold = 10;

    // Routes this frame's pointer and key input; the engine calls it before the Updates.
    void Process(Input& input);

    // The top-most active object under the point with an enabled raycast-target Graphic or an enabled
    // drag or scroll handler, in the order Engine::Render draws; RectMask clips hits on descendants and
    // CanvasGroup::blocksRaycasts = false hides a subtree. Null when nothing is hit.
    GameObject* Raycast(Vec2 screenPoint) const;
    // True when a tap on the object acts: it has an enabled pointer-down or click handler (a widget), no
    // Selectable on it is switched off and no CanvasGroup above it forbids interaction.
    bool IsInteractable(const GameObject* object) const;

    GameObject* Selected() const { return selected_.Get(); }
    // Deselects the previous object (ISelectHandler::OnDeselect) and selects the new one; null clears.
    void SetSelected(GameObject* object);
    bool PointerPressed() const { return pressing_; }

private:
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void Wheel(Vec2 position, Vec2 amount);
    void EndPress(Vec2 position, bool allowClick);
    void RouteKeys(const Input& input);
    PointerEventData MakeData(Vec2 position, Vec2 delta) const;

    Ref<GameObject> selected_;
    bool pressing_ = false;
    bool dragging_ = false;
    Ref<GameObject> pressObject_;
    Ref<GameObject> dragObject_;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

}  // namespace Zorvik::Engine
