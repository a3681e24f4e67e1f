#pragma once

#include <functional>
#include <string>

#include "core/SceneSwitcher.h"
#include "engine/SceneManager.h"

namespace Zorvik::Core::Testing {

// Stands in for the init scene's switcher: hands each request to the test and switches nothing.
class RecordingSceneSwitcher : public SceneSwitcher {
public:
    std::function<void(const std::string&, Engine::LoadSceneMode)> onLoadScene;
    std::function<void(int, Engine::LoadSceneMode)> onLoadSceneAt;

    void LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode) override {
        if (onLoadScene) onLoadScene(sceneName, mode);
    }
    void LoadSceneAt(int index, Engine::LoadSceneMode mode) override {
        if (onLoadSceneAt) onLoadSceneAt(index, mode);
    }
};

}  // namespace Zorvik::Core::Testing
