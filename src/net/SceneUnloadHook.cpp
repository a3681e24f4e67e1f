#include "net/SceneUnloadHook.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace Zorvik::Networking {

SceneUnloadHook::SceneUnloadHook(std::function<void()> action) {
    if (!Engine::Engine::HasCurrent()) return;
    scenes_ = &Engine::Engine::Current().Scenes();
    token_ = scenes_->OnSceneUnloaded.Add([action = std::move(action)](Engine::Scene&) { action(); });
}

SceneUnloadHook::~SceneUnloadHook() {
    // The engine may have gone first (a handler kept past the app's end); its events went with it.
    if (!scenes_ || !Engine::Engine::HasCurrent() || &Engine::Engine::Current().Scenes() != scenes_) return;
    scenes_->OnSceneUnloaded.Remove(token_);
}

}  // namespace Zorvik::Networking
