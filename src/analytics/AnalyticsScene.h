#pragma once

#include "engine/Scene.h"
#include "platform/Ads.h"

namespace Zorvik::Analytics {
class AdsManager;

// Adds the analytics and ads roots to the start scene: "AnalyticsManager" (with the screen recorder
// and the app-event reporter), "AdsManager" on the given ad network, and "AdPlaceholder". The analytics
// services must be set first. Returns the ads manager for whoever shows ads.
AdsManager* BuildAnalyticsRoots(Engine::Scene& scene, Platform::AdNetwork* network);

}  // namespace Zorvik::Analytics
