#pragma once

#include <functional>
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

    static inline bool bannerAdLoaded = false;
    static inline bool interstitialAdLoaded = false;
    static inline bool rewardedAdLoaded = false;

    static inline Engine::Event<> OnBannerAdFinished;
    static inline Engine::Event<> OnBannerAdSkipped;
    static inline Engine::Event<> OnBannerAdFailed;
    static inline Engine::Event<> OnInterstitialAdFinished;
    static inline Engine::Event<> OnInterstitialAdSkipped;
    static inline Engine::Event<> OnInterstitialAdFailed;
    static inline Engine::Event<> OnRewardedAdFinished;
    static inline Engine::Event<> OnRewardedAdSkipped;
    static inline Engine::Event<> OnRewardedAdFailed;
    // Raised by whoever wants an interstitial now: the game-over panel as it closes.
    static inline Engine::Event<> OnShowInterstitialAd;

    // The app sets it before "Init" loads and clears it before the network goes.
    static void UseNetwork(Platform::AdNetwork* network);

    // Set before the component wakes.
    std::string gameId;
    bool testMode = true;

    void ShowBannerAd(Callback onAdFinished = {}, Callback onAdSkipped = {}, Callback onAdFailed = {});
    void HideBanner();
    void InterstitialAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed);
    void ShowInterstitialAd();
    void ShowRewardedAd(Callback onAdFinished, Callback onAdSkipped, Callback onAdFailed);
    static bool IsRewardAdLoaded();
    void LoadAds();
    static void ResetAdLoadedValues();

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
    void OnSceneLoaded(const std::string& sceneName);
    void OnSceneUnloaded(const std::string& sceneName);

    Engine::EventToken showInterstitial_{};
    Engine::EventToken sceneLoaded_{};
    Engine::EventToken sceneUnloaded_{};
};

}  // namespace Zorvik::Analytics
