#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "Clock.h"

namespace Zorvik::Server {

// Receives each new one-time code; the server's default prints it on standard error and nowhere else.
using OtpSink = std::function<void(const std::string& phone, const std::string& code)>;

struct OtpSettings {
    std::chrono::milliseconds lifetime = std::chrono::minutes(5);
    int maxWrongTries = 5;
    std::chrono::milliseconds lockTime = std::chrono::minutes(15);
};

enum class OtpCheck { Correct, Wrong, Expired, NotRequested, Locked };

class OtpService {
public:
    OtpService(const IClock& clock, OtpSink sink, OtpSettings settings = {});

    bool IsLocked(const std::string& phone) const;
    // A new code replaces the pending one; wrong tries still count against the number.
    bool Issue(const std::string& phone);
    // A correct code stays valid until Consume, so a login answered "in use elsewhere" can be confirmed.
    OtpCheck Check(const std::string& phone, const std::string& code);
    void Consume(const std::string& phone);
    void Sweep();

    static OtpSink StandardErrorSink();

private:
    struct Entry {
        std::string code;
        std::chrono::milliseconds expiresAt{0};
        int wrongTries = 0;
        std::chrono::milliseconds lockedUntil{0};
    };

    const IClock& clock_;
    OtpSink sink_;
    OtpSettings settings_;
    std::map<std::string, Entry> entries_;
};

}  // namespace Zorvik::Server
