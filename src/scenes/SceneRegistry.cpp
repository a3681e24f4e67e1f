#include "scenes/SceneRegistry.h"

#include <string>

#include "core/GlobalConstants.h"
#include "scenes/GameplayScene.h"
#include "scenes/InitScene.h"
#include "scenes/MainMenuScene.h"

namespace Zorvik::Scenes {

void RegisterScenes(Engine::SceneManager& scenes) {
    using Constants::GlobalConstants;
    scenes.RegisterScene(std::string(GlobalConstants::INIT_SCENE_NAME), BuildInitScene);
    scenes.RegisterScene(std::string(GlobalConstants::MAIN_MENU_SCENE_NAME), BuildMainMenuScene);
    scenes.RegisterScene(std::string(GlobalConstants::GAMEPLAY_SCENE_NAME), BuildGameplayScene);
}

}  // namespace Zorvik::Scenes
