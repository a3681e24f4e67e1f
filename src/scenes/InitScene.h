#pragma once

#include "engine/Scene.h"

namespace Zorvik::Scenes {

// The persistent start scene. For now only the title card:
// Init/InitCanvas/{Background, Title, Subtitle}.
void BuildInitScene(Engine::Scene& scene);

}  // namespace Zorvik::Scenes
