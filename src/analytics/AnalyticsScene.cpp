/*
 * Creates the scene objects for analytics and ads and hands their components the settings, the
 * loading screen, the build config and the ad network they work with.
 */
#include "analytics/AnalyticsScene.h"

#include "analytics/AdPlaceholder.h"
#include "analytics/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AppEventsReporter.h"
#include "analytics/SmartlookManager.h"
#include "core/DeploymentSettings.h"
#include "engine/Lifecycle.h"

namespace Zorvik::Analytics {

AdsManager* BuildAnalyticsRoots(Engine::Scene& scene, const Engine::Ref<UI::LoadingScreen>& loading,
                                const Engine::Ref<Core::BuildConfig>& buildConfig,
                                Platform::AdNetwork* network) {
    const auto& settings = Core::DeploymentSettings::Current();
    // Several fields are set only after AddComponent has returned, and AppEventsReporter reads
    // buildConfig in its Awake. Awake must therefore not run before these assignments are done.
    const Engine::BuildScope scope;
    Engine::GameObject* analytics = scene.CreateRoot("AnalyticsManager");
    analytics->AddComponent<AnalyticsManager>();
    // Read in the component's Start, so it has to be set before that runs.
    analytics->AddComponent<SmartlookManager>()->smartlookProjectKey = settings.smartlookProjectKey;
    analytics->AddComponent<AppEventsReporter>(loading)->buildConfig = buildConfig;
    auto* ads = scene.CreateRoot("AdsManager")->AddComponent<AdsManager>();
    ads->network = network;
    ads->gameId = settings.ads.gameId;
    ads->testMode = settings.ads.testMode;
    BuildAdPlaceholder(scene.CreateRoot("AdPlaceholder"));
    return ads;
}

}  // namespace Zorvik::Analytics
