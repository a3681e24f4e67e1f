#pragma once

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/GameContext.h"

namespace Zorvik::Testing {

// One of the app's scene builders, bound to the test's own fresh context (which must outlive the scene).
inline Engine::SceneBuilder WithContext(void (*build)(Engine::Scene&, Scenes::GameContext&),
                                        Scenes::GameContext& context) {
    return [build, &context](Engine::Scene& scene) { build(scene, context); };
}

}  // namespace Zorvik::Testing
