#include "platform/StandinShare.h"

namespace Zorvik::Platform {

namespace {

constexpr const char* Service = "share";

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
    return "Unknown";
}

StandinShareSheet::StandinShareSheet(PlatformRecorder* recorder) : recorder_(recorder) {
    if (recorder_)
        recorder_->RegisterScript(Service, [this](const nlohmann::json& command) { return Script(command); });
}

StandinShareSheet::~StandinShareSheet() {
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(Service);
}

void StandinShareSheet::Show(const ShareRequest& request,
                             std::function<void(ShareResult result, const std::string& chosenApp)> done) {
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
    auto due = std::exchange(answers_, {});
    for (auto& answer : due) answer();
}

std::string StandinShareSheet::Script(const nlohmann::json& command) {
    const std::string result = command.value("result", std::string());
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
    : recorder_(recorder), system_(std::move(system)) {}

std::string StandinClipboard::Text() const {
    if (system_.read)
        if (auto text = system_.read()) return *text;
    return text_;
}

void StandinClipboard::SetText(const std::string& text) {
    text_ = text;
    const bool system = system_.write && system_.write(text);
    if (recorder_)
        recorder_->Record(
            {{"service", "clipboard"}, {"call", "SetText"}, {"text", text}, {"system", system}});
}

}  // namespace Zorvik::Platform
