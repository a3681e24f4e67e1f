#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Recorder.h"

namespace Zorvik::Platform {

// A sandbox ad network: placements load after a short delay and show as placeholders drawn by the
// presenter. Script service "ads": {"placement": id (all when left out), "load": "ok" | "fail",
// "show": "completed" | "skipped" | "unknown" | "fail"}, {"init": "ok" | "fail"}, or {"close": true}
// to close the full-screen ad that is showing.
class SandboxAdNetwork : public AdNetwork {
public:
    static constexpr double LoadSeconds = 0.5;

    // Draws the placeholders; either part may be left empty.
    struct Presenter {
        std::function<void(bool shown)> banner;
        // open false: the ad closed.
        std::function<void(const std::string& placementId, bool open)> fullScreen;
    };

    explicit SandboxAdNetwork(PlatformRecorder* recorder);
    ~SandboxAdNetwork() override;
    SandboxAdNetwork(const SandboxAdNetwork&) = delete;
    SandboxAdNetwork& operator=(const SandboxAdNetwork&) = delete;

    void Initialize(const std::string& gameId, bool testMode, AdsListener* listener) override;
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;
    void SetBannerPosition(BannerPosition position) override;
    void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) override;
    void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) override;
    void HideBanner() override;

    // Delivers what is due; the app calls it once per frame with the frame's real time.
    void Advance(double seconds);
    void SetPresenter(Presenter presenter);
    // The placeholder's close button: the shown ad ends with the scripted completion.
    void CloseFullScreen();
    std::string Script(const nlohmann::json& command);

    bool BannerShowing() const { return bannerShowing_; }
    // The placement shown full screen, empty when none.
    const std::string& FullScreenShowing() const { return fullScreen_; }

private:
    enum class ShowScript { Completed, Skipped, Unknown, Fail };
    struct PlacementScript {
        bool loadFails = false;
        ShowScript show = ShowScript::Completed;
    };
    struct Pending {
        double dueIn;
        std::function<void()> deliver;
    };

    PlacementScript ScriptFor(const std::string& placementId) const;
    void After(double seconds, std::function<void()> deliver);
    void Record(const char* call, nlohmann::json details = nlohmann::json::object());
    void EndFullScreen(AdShowCompletion completion);

    PlatformRecorder* recorder_;
    AdsListener* listener_ = nullptr;
    Presenter presenter_;
    bool initFails_ = false;
    PlacementScript defaults_;
    std::map<std::string, PlacementScript, std::less<>> scripts_;
    std::vector<Pending> pending_;
    std::map<std::string, bool, std::less<>> loaded_;
    std::string bannerLoaded_;
    bool bannerShowing_ = false;
    BannerShowCallbacks bannerCallbacks_;
    std::string fullScreen_;
};

}  // namespace Zorvik::Platform
