#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Recorder.h"
#include "platform/Share.h"

namespace Zorvik::Platform {

// Records each share (text, image file, target app) and answers at the next Deliver, as a sheet
// answers once the player is done with it. Script service "share":
// {"result": "shared" | "notShared" | "unknown", "app": package} decides the next answer only; by
// default a share succeeds into its target app.
class StandinShareSheet : public ShareSheet {
public:
    explicit StandinShareSheet(PlatformRecorder* recorder);
    ~StandinShareSheet() override;
    StandinShareSheet(const StandinShareSheet&) = delete;
    StandinShareSheet& operator=(const StandinShareSheet&) = delete;

    void Show(const ShareRequest& request,
              std::function<void(ShareResult result, const std::string& chosenApp)> done) override;
    // Answers the shares shown since the previous call; the app calls it once per frame.
    void Deliver();
    std::string Script(const nlohmann::json& command);

private:
    std::vector<std::function<void()>> answers_;
    PlatformRecorder* recorder_;
    ShareResult nextResult_ = ShareResult::Shared;
    std::optional<std::string> nextApp_;
};

// Keeps the text in memory, or in the system clipboard when the window system offers one, and records
// every copy. Script service "clipboard": {"result": "refused"} makes the next copy fail.
class StandinClipboard : public Clipboard {
public:
    struct System {
        std::function<std::optional<std::string>()> read;
        std::function<bool(const std::string&)> write;
    };

    explicit StandinClipboard(PlatformRecorder* recorder, System system = {});
    ~StandinClipboard() override;
    StandinClipboard(const StandinClipboard&) = delete;
    StandinClipboard& operator=(const StandinClipboard&) = delete;

    std::string Text() const override;
    bool SetText(const std::string& text) override;
    std::string Script(const nlohmann::json& command);

private:
    PlatformRecorder* recorder_;
    System system_;
    std::string text_;
    bool refuseNext_ = false;
};

}  // namespace Zorvik::Platform
