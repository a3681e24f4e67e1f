/*
 * Simulates listening for one SMS: Start stores a callback, and Deliver, called directly or by a
 * scripted "sms" command, hands it the message. Stop or the first delivery ends the listening.
 */
#include "platform/StandinSmsRetriever.h"

namespace Zorvik::Platform {

namespace {
constexpr const char* Service = "sms";
}

StandinSmsRetriever::StandinSmsRetriever(PlatformRecorder* recorder) : recorder_(recorder) {
    if (!recorder_) return;
    // The return type is spelled out because the branches return both literals and std::string. An
    // empty string means the message was delivered.
    recorder_->RegisterScript(Service, [this](const nlohmann::json& command) -> std::string {
        const auto message = command.find("message");
        if (message == command.end() || !message->is_string()) return "sms needs a \"message\" text";
        return Deliver(message->get<std::string>()) ? std::string() : "no one listens for an SMS";
    });
}

StandinSmsRetriever::~StandinSmsRetriever() {
    // A recorder that is no longer current may be gone already.
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(Service);
}

void StandinSmsRetriever::Start(std::function<void(const std::string& message)> received) {
    received_ = std::move(received);
    if (recorder_) recorder_->Record({{"service", Service}, {"call", "Start"}});
}

void StandinSmsRetriever::Stop() {
    received_ = nullptr;
    if (recorder_) recorder_->Record({{"service", Service}, {"call", "Stop"}});
}

bool StandinSmsRetriever::Deliver(const std::string& message) {
    if (!received_) return false;
    // Listening ends with the first message.
    const auto received = std::move(received_);
    // A moved-from std::function has no guaranteed state, so it is cleared explicitly. Doing this
    // before the call lets the callback invoke Start again without losing its new listener.
    received_ = nullptr;
    if (recorder_) recorder_->Record({{"service", Service}, {"call", "Deliver"}});
    received(message);
    return true;
}

}  // namespace Zorvik::Platform
