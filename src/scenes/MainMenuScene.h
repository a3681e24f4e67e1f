#pragma once

#include "engine/Scene.h"

namespace Zorvik::Scenes {

// The lobby scene: MainMenu/{MainMenuCanvas/{Background, AppName}, HomeScreen, ServerNotices,
// MainMenuManager}.
void BuildMainMenuScene(Engine::Scene& scene);

}  // namespace Zorvik::Scenes
