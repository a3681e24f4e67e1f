#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Zorvik::Core {

// The live scene manager of a type, looked up once and remembered until the next scene switch.
class ManagerFactory {
public:
    // The live component of type T in the loaded scenes, or null. A miss is not remembered, so the
    // next call searches again.
    template <class T>
    static T* Get() {
        static_assert(std::is_base_of_v<Engine::Component, T>);
        auto& managers = Managers();
        if (const auto it = managers.find(typeid(T)); it != managers.end()) {
            if (IsLive(it->second.Get())) return static_cast<T*>(it->second.Get());
            // Destroyed since it was cached (its scene went without a Refresh): look again.
            managers.erase(it);
        }
        T* found = Find<T>();
        if (found) managers[typeid(T)] = Engine::Ref<Engine::Component>(found);
        return found;
    }

    // Forgets every cached component; the scene switch calls it before the old scene goes.
    static void Refresh();

private:
    static std::unordered_map<std::type_index, Engine::Ref<Engine::Component>>& Managers();
    // Neither destroyed nor waiting to be destroyed at the end of the frame.
    static bool IsLive(const Engine::Component* component);

    template <class T>
    static T* Find() {
        if (!Engine::Engine::HasCurrent()) return nullptr;
        for (T* candidate : Engine::Engine::Current().Scenes().FindObjectsOfType<T>())
            if (IsLive(candidate)) return candidate;
        return nullptr;
    }
};

}  // namespace Zorvik::Core
