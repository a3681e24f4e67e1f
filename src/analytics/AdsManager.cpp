/*
 * Loads banner and interstitial ads, shows ads on request and turns the network's answers into
 * finished, skipped and failed events per placement. Awake subscribes to scene changes and starts
 * the network with this object as listener; once that succeeds, LoadAds runs. The loaded flags,
 * set by the network's answers, decide whether a show call goes through or fails at once. Loading
 * the gameplay scene shows a loaded banner, and unloading it hides the banner and starts a new
 * round of loading.
 */
#include "analytics/AdsManager.h"

#include "analytics/AnalyticsConstants.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/GlobalConstants.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace Zorvik::Analytics {

namespace {

using C = AnalyticsConstants;

// Clears first, so handlers of an earlier show call never hear about the new ad. An empty callback
// leaves the event without handlers, and invoking it then does nothing.
void Replace(Engine::Event<>& event, AdsManager::Callback callback) {
    event.Clear();
    if (callback) event.Add(std::move(callback));
}

// Any id that is neither banner nor interstitial counts as rewarded, even an unknown one, unlike
// OutcomesOf, which returns nothing for those.
const char* AdTypeOf(const std::string& placementId) {
    if (placementId == AdsManager::BannerPlacement) return C::Banner;
    if (placementId == AdsManager::InterstitialPlacement) return C::Interstitial;
    return C::Rewarded;
}

const char* FlagText(bool flag) { return flag ? "True" : "False"; }

const char* CompletionText(Platform::AdShowCompletion completion) {
    switch (completion) {
        case Platform::AdShowCompletion::Completed:
            return "COMPLETED";
        case Platform::AdShowCompletion::Skipped:
            return "SKIPPED";
        case Platform::AdShowCompletion::Unknown:
            return "UNKNOWN";
    }
    // Reached only by a value outside the listed cases; it keeps a return on every path.
    return "UNKNOWN";
}

bool IsGameplay(const std::string& sceneName) {
    return sceneName == Core::GlobalConstants::GAMEPLAY_SCENE_NAME;
}

}  // namespace

std::optional<AdsManager::Outcomes> AdsManager::OutcomesOf(const std::string& placementId) {
    if (placementId == BannerPlacement)
        return Outcomes{OnBannerAdFinished, OnBannerAdSkipped, OnBannerAdFailed};
    if (placementId == InterstitialPlacement)
        return Outcomes{OnInterstitialAdFinished, OnInterstitialAdSkipped, OnInterstitialAdFailed};
    if (placementId == RewardedPlacement)
        return Outcomes{OnRewardedAdFinished, OnRewardedAdSkipped, OnRewardedAdFailed};
    return std::nullopt;
}

void AdsManager::ReplaceAll(const std::string& placementId, Callback finished, Callback skipped,
                            Callback failed) {
    // The result is dereferenced unchecked, so the id must be one of the three placements; the
    // show methods pass the constants. Outcomes refers to the manager's own events and does not
    // copy them, which is why Replace can change them through a const result.
    const auto outcomes = OutcomesOf(placementId);
    Replace(outcomes->OnFinished, std::move(finished));
    Replace(outcomes->OnSkipped, std::move(skipped));
    Replace(outcomes->OnFailed, std::move(failed));
}

void AdsManager::Awake() {
    const Engine::Ref<AdsManager> self(this);
    auto& scenes = Engine::Engine::Current().Scenes();
    sceneLoaded_ = scenes.OnSceneLoaded.Add([self](Engine::Scene& scene, Engine::LoadSceneMode) {
        if (AdsManager* live = self.Get()) live->OnSceneLoaded(scene.Name());
    });
    sceneUnloaded_ = scenes.OnSceneUnloaded.Add([self](Engine::Scene& scene) {
        if (AdsManager* live = self.Get()) live->OnSceneUnloaded(scene.Name());
    });
    // The network gets a plain pointer to this object, which OnDestroy has to withdraw.
    if (network) network->Initialize(gameId, testMode, this);
}

void AdsManager::OnDestroy() {
    // The engine may already be gone when the component is destroyed; then there are no scene
    // events left to unsubscribe from.
    if (Engine::Engine::HasCurrent()) {
        auto& scenes = Engine::Engine::Current().Scenes();
        scenes.OnSceneLoaded.Remove(sceneLoaded_);
        scenes.OnSceneUnloaded.Remove(sceneUnloaded_);
    }
    // Calling Initialize again with a null listener replaces the pointer given in Awake, so the
    // network does not call into a destroyed object.
    if (network) network->Initialize(gameId, testMode, nullptr);
}

void AdsManager::OnInitializationComplete() {
    Engine::Log::Info("Ad Initialization Completed");
    LoadAds();
}

// Does not call LoadAds, so the flags stay as they are; in this class, leaving the gameplay scene
// is the next point that tries to load.
void AdsManager::OnInitializationFailed(const std::string& error, const std::string& message) {
    Engine::Log::Warning("Ad Initialization Failed ", error, " ", message);
}

void AdsManager::ResetAdLoadedValues() {
    bannerAdLoaded = false;
    interstitialAdLoaded = false;
    rewardedAdLoaded = false;
}

void AdsManager::LoadAds() {
    // The flags go down before the new requests, so until the network answers, show calls take
    // their failure branch. This happens even without a network.
    ResetAdLoadedValues();
    if (!network) return;
    network->SetBannerPosition(Platform::BannerPosition::BottomCenter);
    // The banner answers through its own pair of callbacks, while the interstitial reports to
    // OnAdLoaded. The tested reference lets an answer that arrives after the manager is gone end
    // in just a log line.
    network->LoadBanner(BannerPlacement,
                        {[self = Engine::Ref<AdsManager>(this)] {
                             if (self) self->bannerAdLoaded = true;
                             Engine::Log::Info("Banner Loaded");
                         },
                         [](const std::string& message) { Engine::Log::Warning("Load Banner ", message); }});
    network->Load(InterstitialPlacement);
}

void AdsManager::OnAdLoaded(const std::string& placementId) {
    if (placementId == BannerPlacement) bannerAdLoaded = true;
    if (placementId == InterstitialPlacement) interstitialAdLoaded = true;
    if (placementId == RewardedPlacement) rewardedAdLoaded = true;
}

void AdsManager::OnAdFailedToLoad(const std::string& placementId, const std::string& error,
                                  const std::string& message) {
    Engine::Log::Warning("Error loading Ad Unit: ", placementId, " - ", error, " - ", message);
}

void AdsManager::OnSceneLoaded(const std::string& sceneName) {
    // Checked only at this moment: a banner that finishes loading after the scene has opened is
    // not shown by this handler until the next gameplay scene.
    if (IsGameplay(sceneName) && bannerAdLoaded) ShowBannerAd();
}

void AdsManager::OnSceneUnloaded(const std::string& sceneName) {
    if (!IsGameplay(sceneName)) return;
    // The old banner is taken down before LoadAds resets its flag and requests fresh ads for the
    // next game.
    HideBanner();
    LoadAds();
}

void AdsManager::ShowBannerAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed) {
    // The callbacks are installed before the readiness check, so that a failure below reaches this
    // caller and not the previous one.
    ReplaceAll(BannerPlacement, std::move(onAdFinished), std::move(onAdSkipped), std::move(onAdFailed));
    if (!bannerAdLoaded || !network) {
        Engine::Log::Info("Banner ads are not ready! ", FlagText(bannerAdLoaded));
        OnBannerAdFailed.Invoke();
        return;
    }
    network->SetBannerPosition(Platform::BannerPosition::BottomCenter);
    // Of the three callbacks only the middle one does anything: it reports the banner to
    // analytics. For the other placements OnShowStart does this.
    network->ShowBanner(BannerPlacement,
                        {[] {}, [] { AnalyticsEventsManager::TriggerAdsEvent(C::Banner); }, [] {}});
}

void AdsManager::HideBanner() {
    if (network) network->HideBanner();
}

void AdsManager::InterstitialAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed) {
    // Happens before the readiness check, so the banner goes away even when no interstitial is
    // ready, and this method does not bring it back.
    HideBanner();
    ReplaceAll(InterstitialPlacement, std::move(onAdFinished), std::move(onAdSkipped), std::move(onAdFailed));
    if (!interstitialAdLoaded || !network) {
        Engine::Log::Info("Interstitial ads are not ready! ", FlagText(interstitialAdLoaded));
        OnInterstitialAdFailed.Invoke();
        return;
    }
    network->Show(InterstitialPlacement);
}

// The empty callbacks also clear any handlers left from an earlier InterstitialAd call.
void AdsManager::ShowInterstitialAd() { InterstitialAd({}, {}, {}); }

void AdsManager::ShowRewardedAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed) {
    ReplaceAll(RewardedPlacement, std::move(onAdFinished), std::move(onAdSkipped), std::move(onAdFailed));
    if (!rewardedAdLoaded || !network) {
        Engine::Log::Info("Rewarded ads are not ready! ");
        OnRewardedAdFailed.Invoke();
        return;
    }
    network->Show(RewardedPlacement);
}

bool AdsManager::IsRewardAdLoaded() const { return rewardedAdLoaded; }

void AdsManager::OnShowStart(const std::string& placementId) {
    Engine::Log::Info("Ad show started ", placementId);
    AnalyticsEventsManager::TriggerAdsEvent(AdTypeOf(placementId));
}

void AdsManager::OnShowClick(const std::string& placementId) {
    Engine::Log::Info("Ad clicked ", placementId);
}

void AdsManager::OnShowComplete(const std::string& placementId, Platform::AdShowCompletion completion) {
    // An unknown placement has no events to raise and is only logged. A completion of Unknown is
    // passed on as a failure, so a caller that waits for one of its three callbacks still gets an
    // answer.
    if (const auto outcomes = OutcomesOf(placementId)) {
        switch (completion) {
            case Platform::AdShowCompletion::Completed:
                outcomes->OnFinished.Invoke();
                break;
            case Platform::AdShowCompletion::Skipped:
                outcomes->OnSkipped.Invoke();
                break;
            case Platform::AdShowCompletion::Unknown:
                outcomes->OnFailed.Invoke();
                break;
        }
    }
    Engine::Log::Info(placementId, " Ad ", CompletionText(completion), "!");
}

void AdsManager::OnShowFailure(const std::string& placementId, const std::string& error,
                               const std::string& message) {
    // A banner failure is logged twice and any other once; the failed event is raised a single
    // time either way.
    const int times = placementId == BannerPlacement ? 2 : 1;
    for (int i = 0; i < times; ++i) Engine::Log::Warning("Failed: Error ", error, " Message ", message);
    if (const auto outcomes = OutcomesOf(placementId)) outcomes->OnFailed.Invoke();
}

}  // namespace Zorvik::Analytics
