#pragma once

#include <functional>

#include "engine/Event.h"

namespace Zorvik::Engine {
class SceneManager;
}

namespace Zorvik::Networking {

// Runs an action at every scene unload for as long as it lives: how handlers drop their socket
// callbacks when the scene that made them goes. Without a running engine it does nothing.
class SceneUnloadHook {
public:
    explicit SceneUnloadHook(std::function<void()> action);
    ~SceneUnloadHook();
    SceneUnloadHook(const SceneUnloadHook&) = delete;
    SceneUnloadHook& operator=(const SceneUnloadHook&) = delete;

private:
    Engine::SceneManager* scenes_ = nullptr;
    Engine::EventToken token_ = 0;
};

}  // namespace Zorvik::Networking
