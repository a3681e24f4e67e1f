#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "Clock.h"

namespace Zorvik::Server {

// Receives each new one-time code; the server's default prints it on standard error and nowhere else.
using OtpSink = std::function<void(const std::string& phone, const std::string& code)>;

struct OtpSettings {
    std::chrono::milliseconds lifetime = std::chrono::minutes(5);
    // This many wrong codes within the window lock the number.
    int maxWrongTries = 5;
    std::chrono::milliseconds wrongTriesWindow = std::chrono::minutes(15);
    std::chrono::milliseconds lockTime = std::chrono::minutes(15);
    // Codes sent within the send window, per number and per client address.
    int maxSendsPerPhone = 5;
    int maxSendsPerAddress = 30;
    std::chrono::milliseconds sendWindow = std::chrono::minutes(15);
};

enum class OtpCheck { Correct, Wrong, Expired, NotRequested, Locked };
enum class OtpIssue { Sent, Locked, TooManyForPhone, TooManyForAddress };

class OtpService {
public:
    OtpService(const IClock& clock, OtpSink sink, OtpSettings settings = {});

    bool IsLocked(const std::string& phone) const;
    // A new code replaces the pending one; wrong tries still count against the number.
    OtpIssue Issue(const std::string& phone, const std::string& clientAddress);
    // A correct code stays valid until Consume, so a login answered "in use elsewhere" can be confirmed.
    OtpCheck Check(const std::string& phone, const std::string& code);
    void Consume(const std::string& phone);
    void Sweep();

    static OtpSink StandardErrorSink();

private:
    // Times of recent events, oldest first; what is older than the window no longer counts.
    using Recent = std::deque<std::chrono::milliseconds>;

    struct Entry {
        std::string code;
        std::chrono::milliseconds expiresAt{0};
        std::chrono::milliseconds lockedUntil{0};
        // Kept apart from the code, so neither a new code nor an expired one forgets them.
        Recent wrongTries;
        Recent sends;
    };

    static int CountRecent(Recent& times, std::chrono::milliseconds since);

    const IClock& clock_;
    OtpSink sink_;
    OtpSettings settings_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, Recent> sendsByAddress_;
};

}  // namespace Zorvik::Server
