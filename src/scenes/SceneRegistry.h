#pragma once

#include "engine/SceneManager.h"
#include "scenes/GameContext.h"

namespace Zorvik::Scenes {

// Registers "Init", "MainMenu" and "Gameplay" with their builders, which hand the components the
// records of `context`; the context must outlive the scenes.
void RegisterScenes(Engine::SceneManager& scenes, GameContext& context);

}  // namespace Zorvik::Scenes
