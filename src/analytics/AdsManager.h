#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "platform/Ads.h"

namespace Zorvik::Analytics {

// Shows the ad network's banner during a match and an interstitial after it, and holds the rewarded
// placement for whoever needs it. Lives in "Init" for the whole run.
class AdsManager : public Engine::Component, public Platform::AdsListener {
public:
    static constexpr const char* BannerPlacement = "Banner_Android";
    static constexpr const char* InterstitialPlacement = "Interstitial_Android";
    static constexpr const char* RewardedPlacement = "Rewarded_Android";

    using Callback = std::function<void()>;

    bool bannerAdLoaded = false;
    bool interstitialAdLoaded = false;
    bool rewardedAdLoaded = false;

    // How the last shown ad of each placement ended; each show replaces their listeners.
    Engine::Event<> OnBannerAdFinished;
    Engine::Event<> OnBannerAdSkipped;
    Engine::Event<> OnBannerAdFailed;
    Engine::Event<> OnInterstitialAdFinished;
    Engine::Event<> OnInterstitialAdSkipped;
    Engine::Event<> OnInterstitialAdFailed;
    Engine::Event<> OnRewardedAdFinished;
    Engine::Event<> OnRewardedAdSkipped;
    Engine::Event<> OnRewardedAdFailed;

    // Set before the component wakes; the network outlives the component.
    Platform::AdNetwork* network = nullptr;
    std::string gameId;
    bool testMode = true;

    void ShowBannerAd(Callback onAdFinished = {}, Callback onAdSkipped = {}, Callback onAdFailed = {});
    void HideBanner();
    void InterstitialAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed);
    void ShowInterstitialAd();
    void ShowRewardedAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed);
    bool IsRewardAdLoaded() const;
    void LoadAds();
    void ResetAdLoadedValues();

    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, const std::string& error,
                          const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, Platform::AdShowCompletion completion) override;
    void OnShowFailure(const std::string& placementId, const std::string& error,
                       const std::string& message) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Outcomes {
        Engine::Event<>& OnFinished;
        Engine::Event<>& OnSkipped;
        Engine::Event<>& OnFailed;
    };
    // None for a placement this component does not know.
    std::optional<Outcomes> OutcomesOf(const std::string& placementId);
    void ReplaceAll(const std::string& placementId, Callback finished, Callback skipped, Callback failed);
    void OnSceneLoaded(const std::string& sceneName);
    void OnSceneUnloaded(const std::string& sceneName);

    Engine::EventToken sceneLoaded_{};
    Engine::EventToken sceneUnloaded_{};
};

}  // namespace Zorvik::Analytics
