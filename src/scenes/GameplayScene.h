#pragma once

#include "engine/Scene.h"

namespace Zorvik::Scenes {

// The match scene, for now an empty canvas: Gameplay/GameplayCanvas.
void BuildGameplayScene(Engine::Scene& scene);

}  // namespace Zorvik::Scenes
