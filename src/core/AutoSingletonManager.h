#pragma once

#include <type_traits>

#include "core/TypeName.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace Zorvik::Framework::Utils::AutoSingleton {

// Base of a scene manager that exists once: Instance finds it in the loaded scenes or makes it.
// The instance is held through a Ref, so once its scene is gone the next Instance finds or makes a
// new one instead of handing out the destroyed component.
template <class T>
class AutoSingletonManager : public Engine::Component {
public:
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        instance_ = FindOrCreate();
        T* created = instance_.Get();
        if (created) static_cast<AutoSingletonManager*>(created)->InitManager();
        return created;
    }

protected:
    // One-time set-up of the instance that Instance found or made.
    virtual void InitManager() {}

    void Awake() override {
        if (!instance_) instance_ = FindOrCreate();
    }

private:
    static T* FindOrCreate() {
        static_assert(std::is_base_of_v<AutoSingletonManager, T>);
        if (!Engine::Engine::HasCurrent()) return nullptr;
        Engine::Engine& engine = Engine::Engine::Current();
        if (T* found = engine.Scenes().FindObjectOfType<T>()) return found;
        Engine::Scene* active = engine.Scenes().ActiveScene();
        Engine::Scene& scene = active ? *active : engine.Scenes().PersistentScene();
        Engine::GameObject* object = scene.CreateRoot(Common::ShortTypeName<T>());
        return object->template AddComponent<T>();
    }

    static inline Engine::Ref<T> instance_;
};

}  // namespace Zorvik::Framework::Utils::AutoSingleton
