#include "analytics/AnalyticsScene.h"

#include "analytics/AdPlaceholder.h"
#include "analytics/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AppEventsReporter.h"
#include "analytics/SmartlookManager.h"
#include "core/DeploymentSettings.h"
#include "engine/Lifecycle.h"

namespace Zorvik::Common {

void BuildAnalyticsRoots(Engine::Scene& scene) {
    const auto& settings = Config::DeploymentSettings::Current();
    const Engine::BuildScope scope;
    Engine::GameObject* analytics = scene.CreateRoot("AnalyticsManager");
    analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<Utility::SmartlookManager>()->smartlookProjectKey = settings.smartlookProjectKey;
    analytics->AddComponent<Utility::AppEventsReporter>();
    auto* ads = scene.CreateRoot("AdsManager")->AddComponent<Ads::AdsManager>();
    ads->gameId = settings.ads.gameId;
    ads->testMode = settings.ads.testMode;
    Ads::BuildAdPlaceholder(scene.CreateRoot("AdPlaceholder"));
}

}  // namespace Zorvik::Common
