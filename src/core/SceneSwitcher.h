#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/SceneManager.h"

namespace Zorvik::Core {

// Switches the content scene on request. The init scene's builder makes the one that does it and hands
// it to whoever asks for a switch; a holder left without one is a test scene with no switcher.
class SceneSwitcher : public Engine::Component {
public:
    // Load this content scene by name.
    virtual void LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode) = 0;
    // Load the scene now at this position among the loaded scenes; 1 reloads the content scene.
    virtual void LoadSceneAt(int index, Engine::LoadSceneMode mode) = 0;

    // Raised first in every switch, while the old scene is still whole: the page stack closes its
    // pages and forgets them here.
    Engine::Event<> OnSceneSwitching;
};

}  // namespace Zorvik::Core
