#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace Zorvik::Engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active child of parent, last in drawing order.
    static GameObject* Create(std::string name, GameObject* parent);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    // Moves this object under newParent (null: to the root of its scene), last in drawing order.
    void SetParent(GameObject* newParent);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const { return children_.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Descendant by relative path "A/B/C", active or not; null when any step is missing.
    GameObject* Find(std::string_view path) const;
    // "Scene/Root/.../Name".
    std::string Path() const;

    Scene* GetScene() const { return scene_; }
    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }
    // Size of the parent's rectangle (the screen for roots).
    Vec2 ParentSize() const;
    Vec2 Size() const { return rect_.LocalRect(ParentSize()).Size(); }
    // Maps own local coordinates to screen coordinates, through every parent's scale and rotation.
    Affine2D LocalToScreen() const;
    // Screen-space bounding box of the own rectangle.
    Zorvik::Engine::Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) found.push_back(t);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponentsInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Marks the object for destruction at the end of the frame; its Refs read as null afterwards.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class Lifecycle;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    // Calls OnEnable/OnDisable across the subtree when the active-in-hierarchy state flips.
    void PropagateActive(bool wasActive);
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

    std::string name_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    RectTransform rect_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deferred to the end of the current frame; OnDisable and OnDestroy run then, children first.
void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace Zorvik::Engine
