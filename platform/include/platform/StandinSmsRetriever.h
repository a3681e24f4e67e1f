#pragma once

#include <functional>
#include <string>

#include "platform/Recorder.h"
#include "platform/SmsRetriever.h"

namespace Zorvik::Platform {

// Delivers the message a script supplies to the current listener. Script service "sms":
// {"message": text}; an error when nothing listens.
class StandinSmsRetriever : public SmsRetriever {
public:
    explicit StandinSmsRetriever(PlatformRecorder* recorder);
    ~StandinSmsRetriever() override;
    StandinSmsRetriever(const StandinSmsRetriever&) = delete;
    StandinSmsRetriever& operator=(const StandinSmsRetriever&) = delete;

    void Start(std::function<void(const std::string& message)> received) override;
    void Stop() override;
    bool Listening() const { return static_cast<bool>(received_); }
    // False when nothing listens.
    bool Deliver(const std::string& message);

private:
    PlatformRecorder* recorder_;
    std::function<void(const std::string&)> received_;
};

}  // namespace Zorvik::Platform
