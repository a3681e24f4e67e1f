#pragma once

#include <functional>

namespace Zorvik::Platform {

enum class AdPlacement { Banner, Interstitial, Rewarded };
enum class AdOutcome { Completed, Skipped, Failed };

// An ad network.
class Ads {
public:
    virtual ~Ads() = default;

    virtual void Load(AdPlacement placement) = 0;
    virtual bool IsLoaded(AdPlacement placement) const = 0;
    // done runs when the ad closes; Completed on a rewarded ad earns the reward.
    virtual void Show(AdPlacement placement, std::function<void(AdOutcome)> done) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Zorvik::Platform
