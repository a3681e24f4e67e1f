/*
 * Ties each scene name to the function that fills that scene. The builders capture the context by
 * reference, so a scene is built from the context as it stands when its builder runs, not as it
 * was at registration.
 */
#include "scenes/SceneRegistry.h"

#include <string>

#include "core/GlobalConstants.h"
#include "scenes/GameplayScene.h"
#include "scenes/InitScene.h"
#include "scenes/MainMenuScene.h"

namespace Zorvik::Scenes {

void RegisterScenes(Engine::SceneManager& scenes, GameContext& context) {
    using Core::GlobalConstants;
    scenes.RegisterScene(std::string(GlobalConstants::INIT_SCENE_NAME),
                         [&context](Engine::Scene& scene) { BuildInitScene(scene, context); });
    scenes.RegisterScene(std::string(GlobalConstants::MAIN_MENU_SCENE_NAME),
                         [&context](Engine::Scene& scene) { BuildMainMenuScene(scene, context); });
    scenes.RegisterScene(std::string(GlobalConstants::GAMEPLAY_SCENE_NAME),
                         [&context](Engine::Scene& scene) { BuildGameplayScene(scene, context); });
}

}  // namespace Zorvik::Scenes
