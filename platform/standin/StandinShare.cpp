/*
 * Simulates the system share sheet and clipboard, writing calls to a PlatformRecorder and letting
 * scripted commands decide outcomes. A share command sets the outcome of the next Show, which
 * queues its callback in answers_ until Deliver runs it. A "refused" command makes the next
 * SetText fail. Both classes register a script handler when constructed, if they have a recorder.
 */
#include "platform/StandinShare.h"

#include <utility>

namespace Zorvik::Platform {

namespace {

constexpr const char* Service = "share";
constexpr const char* ClipboardService = "clipboard";

}  // namespace

const char* ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::NotShared:
            return "NotShared";
        case ShareResult::Unknown:
            return "Unknown";
    }
    // Reached only for a value that matches none of the enumerators.
    return "Unknown";
}

StandinShareSheet::StandinShareSheet(PlatformRecorder* recorder) : recorder_(recorder) {
    // The handler captures this, so the object must stay at one address while it is registered.
    if (recorder_)
        recorder_->RegisterScript(Service, [this](const nlohmann::json& command) { return Script(command); });
}

StandinShareSheet::~StandinShareSheet() {
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(Service);
}

void StandinShareSheet::Show(const ShareRequest& request,
                             std::function<void(ShareResult result, const std::string& chosenApp)> done) {
    // Taking the scripted outcome also resets it, so it shapes one Show; without a new command the
    // following one reports Shared and the app from its own request.
    const ShareResult result = std::exchange(nextResult_, ShareResult::Shared);
    const std::string app = std::exchange(nextApp_, std::nullopt).value_or(request.targetApp);
    if (recorder_)
        recorder_->Record({{"service", Service},
                           {"call", "Show"},
                           {"text", request.text},
                           {"imagePath", request.imagePath},
                           {"targetApp", request.targetApp},
                           {"result", ShareResultName(result)}});
    if (done) answers_.push_back([done = std::move(done), result, app] { done(result, app); });
}

void StandinShareSheet::Deliver() {
    // Emptied before the loop, so a callback that calls Show adds to the fresh answers_ and not to
    // the list being walked. That new answer waits for the next Deliver.
    auto due = std::exchange(answers_, {});
    for (auto& answer : due) answer();
}

std::string StandinShareSheet::Script(const nlohmann::json& command) {
    const std::string result = command.value("result", std::string());
    // An unknown result returns an error text before anything is changed; an empty string means
    // the command was accepted.
    if (result == "shared")
        nextResult_ = ShareResult::Shared;
    else if (result == "notShared")
        nextResult_ = ShareResult::NotShared;
    else if (result == "unknown")
        nextResult_ = ShareResult::Unknown;
    else
        return "share needs \"result\": shared, notShared or unknown";
    if (const auto app = command.find("app"); app != command.end() && app->is_string())
        nextApp_ = app->get<std::string>();
    return {};
}

StandinClipboard::StandinClipboard(PlatformRecorder* recorder, System system)
    : recorder_(recorder), system_(std::move(system)) {
    if (recorder_)
        recorder_->RegisterScript(ClipboardService,
                                  [this](const nlohmann::json& command) { return Script(command); });
}

StandinClipboard::~StandinClipboard() {
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(ClipboardService);
}

std::string StandinClipboard::Script(const nlohmann::json& command) {
    if (command.value("result", std::string()) != "refused") return "clipboard needs \"result\": refused";
    refuseNext_ = true;
    return {};
}

std::string StandinClipboard::Text() const {
    // The kept text_ answers when there is no system reader or when it returns no text.
    if (system_.read)
        if (auto text = system_.read()) return *text;
    return text_;
}

bool StandinClipboard::SetText(const std::string& text) {
    // The refusal is spent by this call, and a refused call never reaches system_.write.
    const bool refused = std::exchange(refuseNext_, false);
    const bool system = !refused && system_.write && system_.write(text);
    // With a system clipboard the copy is only made when it took the text.
    const bool copied = !refused && (system || !system_.write);
    // Without a write function, copied is true and system false. When write returns false, both
    // are false and text_ keeps its earlier value.
    if (copied) text_ = text;
    if (recorder_)
        recorder_->Record({{"service", ClipboardService},
                           {"call", "SetText"},
                           {"text", text},
                           {"system", system},
                           {"copied", copied}});
    return copied;
}

}  // namespace Zorvik::Platform
