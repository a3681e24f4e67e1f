#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Zorvik::Engine {

class GameObject;

// Keeps the order of component calls: Awake and OnEnable for new components (held back while a
// BuildScope is open), Start before the first Update, and the deferred destruction at frame end.
class Lifecycle {
public:
    void Attached(Component* component);
    void Activated(Component* component);
    void Deactivated(Component* component);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void SendApplicationPause(bool paused);

    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    // Destroys what was queued this frame, children before parents.
    void FlushDestroyed();
    // Immediate teardown of a subtree (scene unload): OnDisable and OnDestroy, then deletion.
    void TearDown(GameObject* object);

    // An object moved among its siblings or to another parent: the order of component calls changes.
    void OrderChanged() { ++changes_; }

    void OpenBuildScope() { ++buildDepth_; }
    void CloseBuildScope();
    bool Building() const { return buildDepth_ > 0; }

private:
    using ComponentList = std::vector<Ref<Component>>;
    // Every enabled component of the loaded scenes in tree order, gathered again only after a change;
    // a pass keeps the list it started with while its calls change the tree.
    std::shared_ptr<const ComponentList> Enabled();
    template <class Call>
    void ForEachEnabled(Call&& call);
    static void CallDestroyCallbacks(GameObject* object);

    int buildDepth_ = 0;
    std::vector<Ref<Component>> heldBack_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::shared_ptr<const ComponentList> enabled_;
    std::uint64_t changes_ = 0;
    std::uint64_t enabledAt_ = 0;
};

// While alive, components added anywhere get Awake and OnEnable only when the outermost scope
// closes, all Awakes first: a builder can wire a whole tree before any of it wakes up.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace Zorvik::Engine
