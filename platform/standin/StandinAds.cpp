/*
 * Plays an ad network's side of loading, showing and closing ads, with scripted outcomes. Requests
 * are recorded and their answers queued through After; Advance counts the queue down and runs what
 * is due, so the listener and the banner callbacks hear back only from there, not from inside the
 * request. Presenter calls happen as soon as the state changes. Most outcomes are looked up at
 * delivery, so a command sent between a request and its answer still counts.
 */
#include "platform/StandinAds.h"

namespace Zorvik::Platform {

namespace {

constexpr const char* Service = "ads";

const char* CompletionName(AdShowCompletion completion) {
    switch (completion) {
        case AdShowCompletion::Completed:
            return "completed";
        case AdShowCompletion::Skipped:
            return "skipped";
        case AdShowCompletion::Unknown:
            return "unknown";
    }
    return "unknown";
}

}  // namespace

SandboxAdNetwork::SandboxAdNetwork(PlatformRecorder* recorder) : recorder_(recorder) {
    if (recorder_)
        recorder_->RegisterScript(Service, [this](const nlohmann::json& command) { return Script(command); });
}

SandboxAdNetwork::~SandboxAdNetwork() {
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(Service);
}

void SandboxAdNetwork::Initialize(const std::string& gameId, bool testMode, AdsListener* listener) {
    listener_ = listener;
    Record("Initialize", {{"gameId", gameId}, {"testMode", testMode}});
    if (!listener_) return;
    After(0, [this] {
        if (initFails_)
            listener_->OnInitializationFailed("INTERNAL_ERROR", "scripted initialisation failure");
        else
            listener_->OnInitializationComplete();
    });
}

void SandboxAdNetwork::Load(const std::string& placementId) {
    Record("Load", {{"placement", placementId}});
    // A new load makes the placement unready until the delay has passed, even if an earlier ad was
    // loaded, and a failed load leaves it so.
    loaded_[placementId] = false;
    After(LoadSeconds, [this, placementId] {
        if (ScriptFor(placementId).loadFails) {
            Record("LoadFailed", {{"placement", placementId}});
            if (listener_) listener_->OnAdFailedToLoad(placementId, "NO_FILL", "scripted load failure");
            return;
        }
        loaded_[placementId] = true;
        Record("Loaded", {{"placement", placementId}});
        if (listener_) listener_->OnAdLoaded(placementId);
    });
}

void SandboxAdNetwork::Show(const std::string& placementId) {
    Record("Show", {{"placement", placementId}});
    After(0, [this, placementId] {
        // Readiness is judged here, not when Show was called, so a load delivered earlier in the
        // same Advance counts. A refused show leaves the loaded flag alone.
        const auto found = loaded_.find(placementId);
        const bool ready = found != loaded_.end() && found->second;
        if (!ready || ScriptFor(placementId).show == ShowScript::Fail || !fullScreen_.empty()) {
            Record("ShowFailure", {{"placement", placementId}});
            if (listener_)
                listener_->OnShowFailure(placementId, ready ? "INTERNAL_ERROR" : "NOT_READY",
                                         ready ? "scripted show failure" : "placement not loaded");
            return;
        }
        // One load serves one show: another Show is NOT_READY until a further Load has been
        // delivered.
        loaded_[placementId] = false;
        // Set before the callbacks, so a presenter that closes the ad from inside them finds it
        // showing. Even then OnShowComplete waits for the next Advance and so follows OnShowStart.
        fullScreen_ = placementId;
        Record("ShowStart", {{"placement", placementId}});
        if (presenter_.fullScreen) presenter_.fullScreen(placementId, true);
        if (listener_) listener_->OnShowStart(placementId);
    });
}

void SandboxAdNetwork::CloseFullScreen() {
    if (fullScreen_.empty()) return;
    switch (ScriptFor(fullScreen_).show) {
        case ShowScript::Skipped:
            EndFullScreen(AdShowCompletion::Skipped);
            return;
        case ShowScript::Unknown:
            EndFullScreen(AdShowCompletion::Unknown);
            return;
        case ShowScript::Completed:
        // Reached when the script turned to "fail" after the ad had started; an ad already on
        // screen still has to end, so it counts as completed.
        case ShowScript::Fail:
            EndFullScreen(AdShowCompletion::Completed);
            return;
    }
}

void SandboxAdNetwork::EndFullScreen(AdShowCompletion completion) {
    // Emptied first, so a second close from inside the presenter finds no ad and returns, and the
    // completion is reported once.
    const std::string placementId = std::exchange(fullScreen_, {});
    Record("ShowComplete", {{"placement", placementId}, {"completion", CompletionName(completion)}});
    if (presenter_.fullScreen) presenter_.fullScreen(placementId, false);
    After(0, [this, placementId, completion] {
        if (listener_) listener_->OnShowComplete(placementId, completion);
    });
}

void SandboxAdNetwork::SetBannerPosition(BannerPosition position) {
    Record("SetBannerPosition", {{"position", position == BannerPosition::BottomCenter ? "bottom" : "top"}});
}

void SandboxAdNetwork::LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) {
    Record("LoadBanner", {{"placement", placementId}});
    bannerLoaded_.clear();
    After(LoadSeconds, [this, placementId, callbacks = std::move(callbacks)] {
        if (ScriptFor(placementId).loadFails) {
            Record("LoadFailed", {{"placement", placementId}});
            if (callbacks.failed) callbacks.failed("scripted banner load failure");
            return;
        }
        bannerLoaded_ = placementId;
        Record("Loaded", {{"placement", placementId}});
        if (callbacks.loaded) callbacks.loaded();
    });
}

void SandboxAdNetwork::ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) {
    Record("ShowBanner", {{"placement", placementId}});
    // Unlike Show, this decides at the call; ready is captured because a later LoadBanner could
    // change the answer before delivery. The refusal goes to the listener, not to callbacks.
    if (bannerLoaded_ != placementId || ScriptFor(placementId).show == ShowScript::Fail) {
        After(0, [this, placementId, ready = bannerLoaded_ == placementId] {
            Record("ShowFailure", {{"placement", placementId}});
            if (listener_)
                listener_->OnShowFailure(placementId, ready ? "INTERNAL_ERROR" : "NOT_READY",
                                         ready ? "scripted show failure" : "banner not loaded");
        });
        return;
    }
    bannerCallbacks_ = std::move(callbacks);
    bannerShowing_ = true;
    if (presenter_.banner) presenter_.banner(true);
    After(0, [this] {
        // A banner hidden before this runs, and not shown again, gets no shown call.
        if (bannerShowing_ && bannerCallbacks_.shown) bannerCallbacks_.shown();
    });
}

void SandboxAdNetwork::HideBanner() {
    Record("HideBanner");
    if (!bannerShowing_) return;
    bannerShowing_ = false;
    if (presenter_.banner) presenter_.banner(false);
    // Copies the callback, since a ShowBanner before delivery replaces bannerCallbacks_. The
    // loaded banner is kept, so it can be shown again without a load.
    After(0, [hidden = bannerCallbacks_.hidden] {
        if (hidden) hidden();
    });
}

void SandboxAdNetwork::Advance(double seconds) {
    // Due work is moved out before any of it runs, because callbacks may call After, and growing
    // pending_ would invalidate the iterator. What they queue waits for the next Advance, even
    // with no delay. With frames of 0.2 s a load of 0.5 s counts down 0.3, 0.1, -0.1 and arrives
    // in the third call. Work due together runs in the order it was queued.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->dueIn -= seconds;
        if (it->dueIn > 0) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->deliver));
        it = pending_.erase(it);
    }
    for (auto& deliver : due) deliver();
}

void SandboxAdNetwork::SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

std::string SandboxAdNetwork::Script(const nlohmann::json& command) {
    // The key alone closes the ad; its value is not read. It wins over the other keys, and "init"
    // wins over "load" and "show".
    if (command.contains("close")) {
        if (fullScreen_.empty()) return "no full-screen ad is showing";
        CloseFullScreen();
        return {};
    }
    if (const auto init = command.find("init"); init != command.end()) {
        if (*init != "ok" && *init != "fail") return "ads \"init\" is ok or fail";
        initFails_ = *init == "fail";
        return {};
    }
    const std::string placement = command.value("placement", std::string());
    // Edits a copy of the script in force, so a command with only "load" keeps the "show" outcome,
    // and an error further down changes nothing.
    PlacementScript script = placement.empty() ? defaults_ : ScriptFor(placement);
    bool understood = false;
    if (const auto load = command.find("load"); load != command.end()) {
        if (*load != "ok" && *load != "fail") return "ads \"load\" is ok or fail";
        script.loadFails = *load == "fail";
        understood = true;
    }
    if (const auto show = command.find("show"); show != command.end()) {
        static const std::map<std::string, ShowScript, std::less<>> Shows = {
            {"completed", ShowScript::Completed},
            {"skipped", ShowScript::Skipped},
            {"unknown", ShowScript::Unknown},
            {"fail", ShowScript::Fail}};
        const auto found = show->is_string() ? Shows.find(show->get<std::string>()) : Shows.end();
        if (found == Shows.end()) return "ads \"show\" is completed, skipped, unknown or fail";
        script.show = found->second;
        understood = true;
    }
    if (!understood) return "ads needs \"load\", \"show\", \"init\" or \"close\"";
    if (placement.empty()) {
        defaults_ = script;
        // A command without a placement resets the single ones too: after {"placement": "a",
        // "load": "fail"}, a plain {"load": "ok"} lets "a" load again.
        scripts_.clear();
    } else {
        scripts_[placement] = script;
    }
    return {};
}

SandboxAdNetwork::PlacementScript SandboxAdNetwork::ScriptFor(const std::string& placementId) const {
    const auto found = scripts_.find(placementId);
    return found == scripts_.end() ? defaults_ : found->second;
}

void SandboxAdNetwork::After(double seconds, std::function<void()> deliver) {
    pending_.push_back({seconds, std::move(deliver)});
}

void SandboxAdNetwork::Record(const char* call, nlohmann::json details) {
    if (!recorder_) return;
    details["service"] = Service;
    details["call"] = call;
    recorder_->Record(std::move(details));
}

}  // namespace Zorvik::Platform
