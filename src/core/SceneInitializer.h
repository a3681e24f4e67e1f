#pragma once

#include <memory>
#include <string>

#include "core/SceneSwitcher.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace Zorvik::Core {

// Switches the content scene ("MainMenu" or "Gameplay") loaded on top of "Init". Lives in "Init";
// at start it loads "MainMenu".
class SceneInitializer : public SceneSwitcher {
public:
    void LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode) override {
        SceneLoader(sceneName, mode);
    }
    void LoadSceneAt(int index, Engine::LoadSceneMode mode) override { SceneLoader(index, mode); }

    // This switcher's own news for the loading view above it: a switch began (the splash shows), and
    // the new scene's load progress, 0..1.
    Engine::Event<> OnSwitchStarted;
    Engine::Event<float> OnLoadProgress;

    // Raises OnSceneSwitching, empties the manager cache, unloads the current content scene, raises
    // OnSwitchStarted and loads sceneName. The scene that arrives hides the splash.
    void SceneLoader(const std::string& sceneName, Engine::LoadSceneMode mode);
    // SceneLoader with the name of the scene at this position; nothing when there is none.
    void SceneLoader(int index, Engine::LoadSceneMode mode);
    // Starts unloading the content scene loaded last; null when there is none.
    std::shared_ptr<Engine::AsyncOperation> UnloadActiveScene();

    // The content scene requested last; empty before the first switch.
    const std::string& ActiveSceneName() const { return activeScene_; }

protected:
    void Awake() override;

private:
    Engine::Routine LoadSceneRoutine(std::string sceneName, Engine::LoadSceneMode mode);

    std::string activeScene_;
    // The unload of the scene that went last; a reload waits for it, since a scene still loaded
    // cannot be loaded again.
    std::shared_ptr<Engine::AsyncOperation> unloading_;
};

// The page "MainMenu" opens first once its start-up check has passed.
enum class FirstPage {
    Login,     // sign in (silently from a stored login, or by the player's choice)
    SignedIn,  // back from a match: the session is still good
};

// Reads and then deletes the secured flag "isComingFromGameplayScene": absent or 0 means the login
// page, any other value a signed-in return from a match.
FirstPage ChooseFirstPage();

}  // namespace Zorvik::Core
