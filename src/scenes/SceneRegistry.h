#pragma once

#include "engine/SceneManager.h"

namespace Zorvik::Scenes {

// Registers "Init", "MainMenu" and "Gameplay" with their builders.
void RegisterScenes(Engine::SceneManager& scenes);

}  // namespace Zorvik::Scenes
