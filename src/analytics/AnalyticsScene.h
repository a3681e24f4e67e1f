#pragma once

#include "core/BuildConfig.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "platform/Ads.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::Analytics {
class AdsManager;

// Adds the analytics and ads roots to the start scene: "AnalyticsManager" (with the screen recorder
// and the app-event reporter, which reports the game loaded when `loading` says so and the opening of
// `buildConfig`), "AdsManager" on the given ad network, and "AdPlaceholder". The analytics services must
// be set first. Returns the ads manager for whoever shows ads.
AdsManager* BuildAnalyticsRoots(Engine::Scene& scene, const Engine::Ref<UI::LoadingScreen>& loading,
                                const Engine::Ref<Core::BuildConfig>& buildConfig,
                                Platform::AdNetwork* network);

}  // namespace Zorvik::Analytics
