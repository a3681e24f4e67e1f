#pragma once

#include "engine/Scene.h"
#include "scenes/GameContext.h"

namespace Zorvik::Scenes {

// The persistent start scene:
//   Init/BuildConfig, Init/Localizer
//   Init/LoadingScreen/{LoadingPanel, SplashScreen, InternetRetryScreen, SlowInternetScreen}
//   the persistent popups and the page-stack reset of UI::BuildPersistentPopups, Init/AudioManager
//   Init/SceneInitializer, which loads "MainMenu" behind the splash.
// The splash's bar is Init/LoadingScreen/SplashScreen/ProgressBar/Fill.
void BuildInitScene(Engine::Scene& scene, GameContext& context);

}  // namespace Zorvik::Scenes
