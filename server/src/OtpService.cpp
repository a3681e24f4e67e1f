/*
 * Issues four-digit one-time codes per phone number and checks them, limiting both sends and wrong
 * tries. A login runs Issue, then Check, then Consume once the code has served. Each number has
 * one entry holding its code, lock and recent events, while sends are also counted per client
 * address. Sweep has to be called from time to time, or both maps keep entries that no longer
 * matter.
 */
#include "OtpService.h"

#include <cstdio>
#include <iostream>

#include "Crypto.h"

namespace Zorvik::Server {

OtpService::OtpService(const IClock& clock, OtpSink sink, OtpSettings settings)
    : clock_(clock), sink_(std::move(sink)), settings_(settings) {}

// Trims from the front and stops at the first time still inside the window, so times must be
// appended in order. An event exactly as old as the window is dropped: at minute 20 with a
// 15-minute window, a send at minute 5 no longer counts.
int OtpService::CountRecent(Recent& times, std::chrono::milliseconds since) {
    while (!times.empty() && times.front() <= since) times.pop_front();
    return static_cast<int>(times.size());
}

bool OtpService::IsLocked(const std::string& phone) const {
    const auto it = entries_.find(phone);
    return it != entries_.end() && it->second.lockedUntil > clock_.Now();
}

OtpIssue OtpService::Issue(const std::string& phone, const std::string& clientAddress) {
    if (IsLocked(phone)) return OtpIssue::Locked;
    const auto now = clock_.Now();
    const auto since = now - settings_.sendWindow;
    Entry& entry = entries_[phone];
    if (CountRecent(entry.sends, since) >= settings_.maxSendsPerPhone) return OtpIssue::TooManyForPhone;
    Recent& fromAddress = sendsByAddress_[clientAddress];
    // Both limits are tested before either list grows, so a refused request does not count as a
    // send.
    if (CountRecent(fromAddress, since) >= settings_.maxSendsPerAddress) return OtpIssue::TooManyForAddress;
    entry.sends.push_back(now);
    fromAddress.push_back(now);
    char digits[8];
    // Leading zeros are kept, so 42 becomes 0042 and the code is always compared as text.
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(RandomBelow(10'000)));
    entry.code = digits;
    entry.expiresAt = now + settings_.lifetime;
    if (sink_) sink_(phone, entry.code);
    return OtpIssue::Sent;
}

OtpCheck OtpService::Check(const std::string& phone, const std::string& code) {
    if (IsLocked(phone)) return OtpCheck::Locked;
    const auto it = entries_.find(phone);
    if (it == entries_.end() || it->second.code.empty()) return OtpCheck::NotRequested;
    Entry& entry = it->second;
    const auto now = clock_.Now();
    if (entry.expiresAt <= now) {
        // Clearing the code means only the first late try hears Expired; the next one gets
        // NotRequested.
        entry.code.clear();
        return OtpCheck::Expired;
    }
    if (ConstantTimeEquals(entry.code, code)) return OtpCheck::Correct;
    entry.wrongTries.push_back(now);
    // The current try is already in the list: with a limit of five, four tries answer Wrong and
    // the fifth locks the number.
    if (CountRecent(entry.wrongTries, now - settings_.wrongTriesWindow) < settings_.maxWrongTries)
        return OtpCheck::Wrong;
    entry.code.clear();
    // The lock replaces the count, so tries start from zero once it ends, and a new code must be
    // requested.
    entry.wrongTries.clear();
    entry.lockedUntil = now + settings_.lockTime;
    return OtpCheck::Locked;
}

void OtpService::Consume(const std::string& phone) {
    const auto it = entries_.find(phone);
    if (it == entries_.end()) return;
    // The number proved itself: its wrong tries are forgiven, but its sends still count.
    it->second.code.clear();
    it->second.wrongTries.clear();
}

void OtpService::Sweep() {
    const auto now = clock_.Now();
    for (auto& [phone, entry] : entries_) {
        CountRecent(entry.wrongTries, now - settings_.wrongTriesWindow);
        CountRecent(entry.sends, now - settings_.sendWindow);
        // An expired code is kept one more lifetime so a late try still hears that it expired.
        if (entry.expiresAt + settings_.lifetime <= now) entry.code.clear();
    }
    // Runs after the trimming above, since an entry goes only when it holds no lock, code, try or
    // send that a later call would consult.
    std::erase_if(entries_, [now](const auto& item) {
        const Entry& entry = item.second;
        return entry.lockedUntil <= now && entry.code.empty() && entry.wrongTries.empty() &&
               entry.sends.empty();
    });
    for (auto& [address, sends] : sendsByAddress_) CountRecent(sends, now - settings_.sendWindow);
    std::erase_if(sendsByAddress_, [](const auto& item) { return item.second.empty(); });
}

OtpSink OtpService::StandardErrorSink() {
    return [](const std::string& phone, const std::string& code) {
        std::cerr << "one-time code for " << phone << ": " << code << std::endl;
    };
}

}  // namespace Zorvik::Server
