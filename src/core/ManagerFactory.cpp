/*
 * Holds the single component cache behind Get and decides whether a component may still be handed
 * out.
 */
#include "core/ManagerFactory.h"

namespace Zorvik::Core {

std::unordered_map<std::type_index, Engine::Ref<Engine::Component>>& ManagerFactory::Managers() {
    static std::unordered_map<std::type_index, Engine::Ref<Engine::Component>> managers;
    return managers;
}

void ManagerFactory::Refresh() { Managers().clear(); }

bool ManagerFactory::IsLive(const Engine::Component* component) {
    if (!component || component->IsDestroyPending()) return false;
    // A pending destroy on any ancestor rules the component out too, hence the walk to the root.
    for (const Engine::GameObject* object = component->gameObject(); object; object = object->Parent())
        if (object->IsDestroyPending()) return false;
    return true;
}

}  // namespace Zorvik::Core
