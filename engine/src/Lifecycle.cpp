/*
 * Decides when components receive their callbacks, from Awake to OnDestroy. Activation runs at
 * once, or is held back while a build scope is open and released when the outermost one closes.
 * The per-frame passes walk a shared snapshot of enabled components, which is rebuilt once
 * changes_ has moved on. Destruction is only marked and queued until FlushDestroyed carries it
 * out. Callbacks can destroy or switch off objects, so the lists hold Refs and the flags are
 * checked again before each use.
 */
#include "engine/Lifecycle.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineRunner.h"
#include "engine/Scene.h"

namespace Zorvik::Engine {

void Lifecycle::Attached(Component* component) {
    if (component->gameObject_->ActiveInHierarchy()) Activated(component);
}

void Lifecycle::Activated(Component* component) {
    if (Building()) {
        // The flag keeps a component from being queued twice in one build.
        if (!component->heldBack_) {
            component->heldBack_ = true;
            heldBack_.emplace_back(component);
        }
        return;
    }
    Ref<Component> ref(component);
    if (!component->awoken_) {
        // Set before the call, so an activation triggered from inside Awake does not run Awake
        // again.
        component->awoken_ = true;
        component->Awake();
    }
    // Awake may have destroyed or disabled the component, deactivated its object or already led to
    // OnEnable, so everything is tested afresh.
    if (ref && component->enabled_ && !component->enableCalled_ && !component->destroyPending_ &&
        component->gameObject_->ActiveInHierarchy()) {
        component->enableCalled_ = true;
        ++changes_;
        component->OnEnable();
    }
}

void Lifecycle::Deactivated(Component* component) {
    // OnDisable runs only after a matching OnEnable; repeated calls do nothing.
    if (!component->enableCalled_) return;
    component->enableCalled_ = false;
    ++changes_;
    Engine::Current().Routines().StopAll(component);
    component->OnDisable();
}

void Lifecycle::CloseBuildScope() {
    if (--buildDepth_ > 0) return;
    // Taken out first, because the callbacks below may open build scopes of their own and queue
    // more components.
    std::vector<Ref<Component>> woken = std::move(heldBack_);
    heldBack_.clear();
    // Two passes: the whole batch is awake before this function enables the first of its
    // components, so OnEnable can use others built in the same scope.
    for (const Ref<Component>& ref : woken) {
        Component* c = ref.Get();
        if (!c) continue;
        c->heldBack_ = false;
        // Components on inactive objects are left without Awake. Their held-back flag is already
        // cleared, so a later activation handles them normally.
        if (c->awoken_ || c->destroyPending_ || !c->gameObject_->ActiveInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (const Ref<Component>& ref : woken) {
        Component* c = ref.Get();
        if (!c || !c->awoken_) continue;
        Activated(c);
    }
}

std::shared_ptr<const Lifecycle::ComponentList> Lifecycle::Enabled() {
    if (enabled_ && enabledAt_ == changes_) return enabled_;
    auto all = std::make_shared<ComponentList>();
    std::vector<const GameObject*> stack;
    for (const auto& scene : Engine::Current().Scenes().Scenes()) {
        // Roots and children are pushed in reverse so that they come off the stack in their own
        // order, each parent before its children. An inactive object drops its whole subtree.
        for (std::size_t r = scene->RootCount(); r-- > 0;) stack.push_back(scene->Root(r));
        while (!stack.empty()) {
            const GameObject* object = stack.back();
            stack.pop_back();
            if (!object->ActiveSelf()) continue;
            for (const auto& c : object->Components())
                if (c->enableCalled_) all->emplace_back(c.get());
            for (std::size_t i = object->ChildCount(); i-- > 0;) stack.push_back(object->Child(i));
        }
    }
    enabled_ = std::move(all);
    enabledAt_ = changes_;
    return enabled_;
}

template <class Call>
void Lifecycle::ForEachEnabled(Call&& call) {
    // Holding the shared pointer keeps this list alive if a callback leads to a rebuild.
    // Components enabled during the pass wait for the next one, and those disabled or marked for
    // destruction are skipped.
    const std::shared_ptr<const ComponentList> all = Enabled();
    for (const Ref<Component>& ref : *all)
        if (Component* c = ref.Get(); c && c->enableCalled_ && !c->destroyPending_) call(c);
}

void Lifecycle::RunStarts() {
    ForEachEnabled([](Component* c) {
        if (c->started_) return;
        c->started_ = true;
        c->Start();
    });
}

void Lifecycle::RunUpdates() {
    ForEachEnabled([](Component* c) {
        // A component enabled after the start pass gets no Update until its Start has run.
        if (c->started_) c->Update();
    });
}

void Lifecycle::RunLateUpdates() {
    ForEachEnabled([](Component* c) {
        if (c->started_) c->LateUpdate();
    });
}

void Lifecycle::SendApplicationPause(bool paused) {
    ForEachEnabled([paused](Component* c) { c->OnApplicationPause(paused); });
}

// The object stays in place until the flush. Queueing it twice is harmless, since the second Ref
// is found empty.
void Lifecycle::QueueDestroy(GameObject* object) {
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void Lifecycle::QueueDestroy(Component* component) {
    component->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Lifecycle::FlushDestroyed() {
    // Repeats until both queues are empty, because the callbacks may queue further destruction.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* owner = c->gameObject_;
            Deactivated(c);
            // Deactivated returns early for a component that was not enabled, and OnDisable may
            // start new routines, so they are stopped again here.
            Engine::Current().Routines().StopAll(c);
            if (c->awoken_) c->OnDestroy();
            // Frees the component; c must not be used after this.
            std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* object = ref.Get()) TearDown(object);
    }
}

void Lifecycle::CallDestroyCallbacks(GameObject* object) {
    object->destroyPending_ = true;
    // Children are finished before the object's own components. They are held by Ref because one
    // child's callbacks may destroy another.
    std::vector<Ref<GameObject>> children;
    for (const auto& child : object->children_) children.emplace_back(child.get());
    for (const Ref<GameObject>& child : children)
        if (child) CallDestroyCallbacks(child.Get());
    Lifecycle& self = Engine::Current().Lifecycles();
    for (const auto& c : object->components_) {
        c->destroyPending_ = true;
        self.Deactivated(c.get());
        Engine::Current().Routines().StopAll(c.get());
        if (c->awoken_) c->OnDestroy();
    }
}

void Lifecycle::TearDown(GameObject* object) {
    Ref<GameObject> ref(object);
    CallDestroyCallbacks(object);
    // The callbacks may have freed the object already.
    if (!ref) return;
    auto& list = object->SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return;
    // Ownership moves to a local, so the destructor runs on return, when the sibling list no
    // longer contains the object.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
}

BuildScope::BuildScope() { Engine::Current().Lifecycles().OpenBuildScope(); }

BuildScope::~BuildScope() { Engine::Current().Lifecycles().CloseBuildScope(); }

}  // namespace Zorvik::Engine
