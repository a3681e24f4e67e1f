#pragma once

#include "core/BuildConfig.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::Analytics {

// Adds the analytics and ads roots to the start scene: "AnalyticsManager" (with the screen recorder
// and the app-event reporter, which reports the game loaded when `loading` says so and the opening of
// `buildConfig`), "AdsManager" and "AdPlaceholder". The services must be set first.
void BuildAnalyticsRoots(Engine::Scene& scene, const Engine::Ref<UI::LoadingScreen>& loading,
                         const Engine::Ref<Core::BuildConfig>& buildConfig);

}  // namespace Zorvik::Analytics
