/*
 * Keeps the tree of game objects. A parent owns its children and a scene owns its roots, in lists
 * whose order is the sibling order. Activity, placement and paths are worked out by walking up the
 * parents instead of being cached. Attaching, activity flips, reordering and destruction are
 * reported to the Lifecycle of the current engine, so these operations need a running Engine.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"

namespace Zorvik::Engine {

namespace {

Lifecycle& Lifecycles() { return Engine::Current().Lifecycles(); }

// Placement of an object: its local-to-screen map and its own size, computed in one walk up.
void Placement(const GameObject& object, Affine2D& toScreen, Vec2& size) {
    Affine2D parentToScreen;
    Vec2 parentSize = Engine::Current().ScreenSize();
    // The recursion ends at a root, which is laid out against the screen size.
    if (const GameObject* parent = object.Parent()) Placement(*parent, parentToScreen, parentSize);
    toScreen = parentToScreen * object.Rect().ToParent(parentSize);
    size = object.Rect().LocalRect(parentSize).Size();
}

}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    assert(parent && "use Scene::CreateRoot for root objects");
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), parent->scene_));
    object->parent_ = parent;
    // Taken before the move: the parent's list becomes the owner and the caller gets a plain
    // pointer.
    GameObject* raw = object.get();
    parent->children_.push_back(std::move(object));
    return raw;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Has to be read before the flag changes, since PropagateActive compares the old state with
    // the new. Under an inactive parent both are false and no component is told.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive) return;
    // This object and every descendant whose own flag is on follow the flip.
    std::vector<Ref<GameObject>> order{this};
    // The list grows while it is walked, hence the index: emplace_back may reallocate and would
    // invalidate iterators. Parents come before their children, and a child whose own flag is off
    // is left out with its whole subtree.
    for (std::size_t i = 0; i < order.size(); ++i) {
        GameObject* object = order[i].Get();
        if (!object) continue;
        for (const auto& child : object->children_)
            if (child->activeSelf_) order.emplace_back(child.get());
    }
    for (const Ref<GameObject>& ref : order) {
        GameObject* object = ref.Get();
        // A callback run for an earlier object may have destroyed this one or switched it back.
        if (!object || object->ActiveInHierarchy() != nowActive) continue;
        // Copied, because a callback may add components to the list being walked.
        std::vector<Ref<Component>> components;
        for (const auto& c : object->components_) components.emplace_back(c.get());
        for (const Ref<Component>& c : components) {
            if (!c) continue;
            if (nowActive)
                Lifecycles().Activated(c.Get());
            else
                Lifecycles().Deactivated(c.Get());
        }
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::SetParent(GameObject* newParent) {
    // With the same parent, the call just moves the object to the end of its siblings.
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Moving an object under itself or a descendant would form a cycle, so the request is ignored.
    for (const GameObject* o = newParent; o; o = o->parent_)
        if (o == this) return;
    const bool wasActive = ActiveInHierarchy();
    auto& oldList = SiblingList();
    auto it = std::find_if(oldList.begin(), oldList.end(), [this](const auto& p) { return p.get() == this; });
    // Holds ownership while the object is in neither list; erasing the entry without this would
    // delete the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    oldList.erase(it);
    // SiblingList reads parent_, so the call below now yields the new list. A null parent makes
    // the object a root of the scene it is already in.
    parent_ = newParent;
    if (newParent) SetSceneRecursive(newParent->scene_);
    SiblingList().push_back(std::move(self));
    Lifecycles().OrderChanged();
    PropagateActive(wasActive);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

int GameObject::SiblingIndex() const {
    const auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    // Out-of-range requests go to the nearest end: in a list of 3, index 10 becomes 2 and -1
    // becomes 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current == index) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(current)]);
    // Erasing first makes index the final position: moving A to 2 in A B C D leaves B C D, and the
    // insert gives B C A D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    Lifecycles().OrderChanged();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows names separated by slashes through direct children, inactive ones included. The first
// sibling with a matching name is taken with no return to a later namesake, so "a/b" fails if the
// first "a" has no "b". An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == step) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

// Gives the scene name and then the names from the root down, as in "Main/Menu/Play".
std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
    return (scene_ ? scene_->Name() : std::string("?")) + "/" + path;
}

Vec2 GameObject::ParentSize() const { return parent_ ? parent_->Size() : Engine::Current().ScreenSize(); }

Affine2D GameObject::LocalToScreen() const {
    Affine2D toScreen;
    Vec2 size;
    Placement(*this, toScreen, size);
    return toScreen;
}

// The upright box around the four mapped corners, so for a rotated object it is larger than the
// object itself.
Zorvik::Engine::Rect GameObject::ScreenRect() const {
    Affine2D toScreen;
    Vec2 size;
    Placement(*this, toScreen, size);
    const Vec2 corners[4] = {toScreen.Apply({0, 0}), toScreen.Apply({size.x, 0}), toScreen.Apply({0, size.y}),
                             toScreen.Apply(size)};
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool GameObject::ContainsScreenPoint(Vec2 screenPoint) const {
    Affine2D toScreen;
    Vec2 size;
    Placement(*this, toScreen, size);
    // Testing in local space stays exact under rotation, where ScreenRect would be too large.
    const Vec2 local = toScreen.Inverse().Apply(screenPoint);
    // The far edges are excluded: with a width of 100, x = 0 is inside and x = 100 is not, so
    // neighbours that touch do not both claim a point.
    return local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the lifecycle is told, so that it can already reach the owner.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Lifecycles().Attached(raw);
}

// Queues the object instead of deleting it, so pointers to it hold until the queue is flushed,
// which Engine::Frame does as its last step. Null and already pending objects are ignored.
void Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    Lifecycles().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    Lifecycles().QueueDestroy(component);
}

}  // namespace Zorvik::Engine
