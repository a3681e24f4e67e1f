#include "scenes/GameplayScene.h"

#include "engine/Graphic.h"

namespace Zorvik::Scenes {

void BuildGameplayScene(Engine::Scene& scene) {
    Engine::GameObject* root = scene.CreateRoot("GameplayCanvas");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>();
}

}  // namespace Zorvik::Scenes
