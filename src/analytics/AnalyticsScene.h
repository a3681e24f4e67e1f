#pragma once

#include "engine/Scene.h"

namespace Zorvik::Analytics {
class AdsManager;

// Adds the analytics and ads roots to the start scene: "AnalyticsManager" (with the screen recorder
// and the app-event reporter), "AdsManager" and "AdPlaceholder". The services must be set first.
AdsManager* BuildAnalyticsRoots(Engine::Scene& scene);

}  // namespace Zorvik::Analytics
