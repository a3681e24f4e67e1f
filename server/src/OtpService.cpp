#include "OtpService.h"

#include <cstdio>
#include <iostream>

#include "Crypto.h"

namespace Zorvik::Server {

OtpService::OtpService(const IClock& clock, OtpSink sink, OtpSettings settings)
    : clock_(clock), sink_(std::move(sink)), settings_(settings) {}

bool OtpService::IsLocked(const std::string& phone) const {
    const auto it = entries_.find(phone);
    return it != entries_.end() && it->second.lockedUntil > clock_.Now();
}

bool OtpService::Issue(const std::string& phone) {
    if (IsLocked(phone)) return false;
    Entry& entry = entries_[phone];
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(RandomBelow(10'000)));
    entry.code = digits;
    entry.expiresAt = clock_.Now() + settings_.lifetime;
    if (sink_) sink_(phone, entry.code);
    return true;
}

OtpCheck OtpService::Check(const std::string& phone, const std::string& code) {
    if (IsLocked(phone)) return OtpCheck::Locked;
    const auto it = entries_.find(phone);
    if (it == entries_.end() || it->second.code.empty()) return OtpCheck::NotRequested;
    Entry& entry = it->second;
    if (entry.expiresAt <= clock_.Now()) {
        entry.code.clear();
        return OtpCheck::Expired;
    }
    if (ConstantTimeEquals(entry.code, code)) return OtpCheck::Correct;
    if (++entry.wrongTries < settings_.maxWrongTries) return OtpCheck::Wrong;
    entry.code.clear();
    entry.wrongTries = 0;
    entry.lockedUntil = clock_.Now() + settings_.lockTime;
    return OtpCheck::Locked;
}

void OtpService::Consume(const std::string& phone) { entries_.erase(phone); }

void OtpService::Sweep() {
    const auto now = clock_.Now();
    const auto lifetime = settings_.lifetime;
    std::erase_if(entries_, [now, lifetime](const auto& item) {
        const Entry& entry = item.second;
        // An expired code is kept one more lifetime so a late try still hears that it expired.
        return entry.lockedUntil <= now && (entry.code.empty() || entry.expiresAt + lifetime <= now);
    });
}

OtpSink OtpService::StandardErrorSink() {
    return [](const std::string& phone, const std::string& code) {
        std::cerr << "one-time code for " << phone << ": " << code << std::endl;
    };
}

}  // namespace Zorvik::Server
