#pragma once

#include <functional>
#include <string>

namespace Zorvik::Platform {

// How a shown full-screen ad ended: watched to the end, closed early, or neither.
enum class AdShowCompletion { Completed, Skipped, Unknown };

enum class BannerPosition { BottomCenter, TopCenter };

// What the network reports about initialisation, loads and full-screen shows.
class AdsListener {
public:
    virtual ~AdsListener() = default;

    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, const std::string& error,
                                  const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, AdShowCompletion completion) = 0;
    virtual void OnShowFailure(const std::string& placementId, const std::string& error,
                               const std::string& message) = 0;
};

struct BannerLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed;
};

struct BannerShowCallbacks {
    std::function<void()> clicked;
    std::function<void()> shown;
    std::function<void()> hidden;
};

// An ad network. Every callback runs on the main thread, never from inside the call that caused it.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // listener must outlive the network's use, or be detached with Initialize(..., nullptr).
    virtual void Initialize(const std::string& gameId, bool testMode, AdsListener* listener) = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) = 0;
    virtual void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Zorvik::Platform
