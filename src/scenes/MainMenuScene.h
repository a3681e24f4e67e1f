#pragma once

#include "engine/Scene.h"
#include "scenes/GameContext.h"

namespace Zorvik::Scenes {

// The lobby scene: MainMenu/{MainMenuCanvas/{Background, AppName}, HomeScreen, ServerNotices,
// MainMenuManager}.
void BuildMainMenuScene(Engine::Scene& scene, GameContext& context);

}  // namespace Zorvik::Scenes
