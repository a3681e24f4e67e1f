#pragma once

#include "engine/Scene.h"

namespace Zorvik::Scenes {

// The lobby scene, for now only its backdrop: MainMenu/MainMenuCanvas/{Background, AppName}.
void BuildMainMenuScene(Engine::Scene& scene);

}  // namespace Zorvik::Scenes
