#include "core/SceneInitializer.h"

#include <algorithm>

#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace Zorvik::Core {

namespace {

Engine::SceneManager& Scenes() { return Engine::Engine::Current().Scenes(); }

}  // namespace

void SceneInitializer::Awake() {
    Scenes().DontDestroyOnLoad(gameObject());
    SceneLoader(std::string(GlobalConstants::MAIN_MENU_SCENE_NAME), Engine::LoadSceneMode::Additive);
}

void SceneInitializer::SceneLoader(const std::string& sceneName, Engine::LoadSceneMode mode) {
    OnSceneSwitching.Invoke();
    if (auto unload = UnloadActiveScene()) unloading_ = std::move(unload);
    OnSwitchStarted.Invoke();
    activeScene_ = sceneName;
    StartRoutine(LoadSceneRoutine(sceneName, mode));
}

void SceneInitializer::SceneLoader(int index, Engine::LoadSceneMode mode) {
    const Engine::Scene* scene = Scenes().GetSceneAt(index);
    if (!scene) {
        Engine::Log::Warning("no scene loaded at position ", index);
        return;
    }
    // Copied: the switch unloads the scene that owns the name.
    const std::string sceneName = scene->Name();
    SceneLoader(sceneName, mode);
}

std::shared_ptr<Engine::AsyncOperation> SceneInitializer::UnloadActiveScene() {
    if (activeScene_.empty()) return nullptr;
    return Scenes().UnloadSceneAsync(activeScene_);
}

Engine::Routine SceneInitializer::LoadSceneRoutine(std::string sceneName, Engine::LoadSceneMode mode) {
    // Held by the frame; the wait sees it through a plain pointer, since GCC 12 destroys a non-trivial
    // capture of a co_await temporary twice.
    const std::shared_ptr<Engine::AsyncOperation> unload = unloading_;
    const Engine::AsyncOperation* pending = unload.get();
    if (pending && !pending->isDone) co_await Engine::Until{[pending] { return pending->isDone; }};
    // A later switch asked for another scene while this one waited.
    if (activeScene_ != sceneName) co_return;
    const auto operation = Scenes().LoadSceneAsync(sceneName, mode);
    if (!operation) {
        Engine::Log::Warning("cannot load the scene ", sceneName);
        co_return;
    }
    while (!operation->isDone) {
        OnLoadProgress.Invoke(std::clamp(operation->progress / 0.9f, 0.0f, 1.0f));
        co_await Engine::NextFrame{};
    }
    // Superseded while loading: exactly one content scene stays.
    if (activeScene_ != sceneName) Scenes().UnloadSceneAsync(sceneName);
}

FirstPage ChooseFirstPage() {
    const std::string_view key = PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE;
    const bool fromMatch =
        SecuredPlayerPrefs::HasKey(key) && SecuredPlayerPrefs::GetInt(key).value_or(0) != 0;
    SecuredPlayerPrefs::DeleteKey(key);
    return fromMatch ? FirstPage::SignedIn : FirstPage::Login;
}

}  // namespace Zorvik::Core
