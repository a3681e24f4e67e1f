/*
 * Sends log messages to stderr and to registered listeners. Each message is tested against the
 * level settings, passed once through the redactor, and that result goes to every destination. One
 * mutex guards the settings and the listener list, and Write holds it while listeners run, so a
 * slow listener delays other threads that log. Current returns the installed log or a fallback, so
 * callers always get an object.
 */
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/Redactor.h"

namespace Zorvik::Engine {
namespace {

// Not owned: whoever installs a log keeps it alive while it is current.
std::atomic<Log*> currentLog{nullptr};

// Depth of listener calls on this thread; lines logged from inside a listener are dropped.
thread_local int dispatchDepth = 0;

struct DispatchScope {
    DispatchScope() { ++dispatchDepth; }
    ~DispatchScope() { --dispatchDepth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

char LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return 'D';
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    return '?';
}

}  // namespace

Log::Log(Redactor redactor) : redactor_(redactor) {}

Log::~Log() {
    // Clears the pointer only if it still names this log, so destroying an older one does not
    // remove its successor. The copy is needed because a failed exchange overwrites its first
    // argument.
    Log* self = this;
    currentLog.compare_exchange_strong(self, nullptr);
}

Log& Log::Current() {
    if (Log* log = currentLog.load()) return *log;
    // Never destroyed: threads may still log while the process exits.
    static Log& fallback = *new Log();
    return fallback;
}

void Log::SetCurrent(Log* log) { currentLog.store(log); }

std::string Log::FormatLine(LogLevel level, std::string_view message) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // The reentrant form fills a local struct, so threads formatting at the same time share no
    // buffer.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d [%c] ", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis), LevelLetter(level));
    std::string line(stamp);
    line.append(message);
    line.push_back('\n');
    return line;
}

bool Log::WrittenAt(LogLevel level) const { return enabled_ && level >= minimum_; }

// The listener's own minimum applies in both delivery modes. Always bypasses only the log's switch
// and minimum level: with logging disabled, such a listener still hears what meets its own
// minimum.
bool Log::HeardBy(const Entry& entry, LogLevel level) const {
    if (level < entry.minimum) return false;
    return entry.delivery == LogDelivery::Always || WrittenAt(level);
}

// Makes the same destination tests as Write, so a caller can learn beforehand whether a level has
// a taker.
bool Log::Accepts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    if (stderr_ && WrittenAt(level)) return true;
    for (const Entry& entry : entries_) {
        if (HeardBy(entry, level)) return true;
    }
    return false;
}

void Log::Write(LogLevel level, std::string_view message) {
    // Tested before locking, so a listener that logs returns at once and cannot call itself
    // endlessly.
    if (dispatchDepth > 0) return;
    std::lock_guard lock(mutex_);
    const bool toStderr = stderr_ && WrittenAt(level);
    // Works on a copy because a listener may add or remove entries during the loop. The copies
    // share each callable, so a listener that removes itself stays alive until its call returns.
    std::vector<Entry> hearers;
    for (const Entry& entry : entries_) {
        if (HeardBy(entry, level)) hearers.push_back(entry);
    }
    // Returns before redaction, so messages nobody takes cost little.
    if (!toStderr && hearers.empty()) return;

    const std::string line = redactor_.Redact(message);
    const DispatchScope scope;
    if (toStderr) {
        const std::string formatted = FormatLine(level, line);
        std::fwrite(formatted.data(), 1, formatted.size(), stderr);
        std::fflush(stderr);
    }
    for (const Entry& entry : hearers) {
        // An earlier listener may have removed this one, and it must then no longer be called.
        // Tokens are compared because positions in the list can shift.
        const bool stillListening = std::any_of(entries_.begin(), entries_.end(),
                                                [&](const Entry& e) { return e.token == entry.token; });
        if (!stillListening) continue;
        try {
            (*entry.listener)(level, line);
        } catch (...) {
            // A failing listener must not take the caller down with it.
        }
    }
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool Log::Enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    minimum_ = level;
}

LogLevel Log::MinimumLevel() const {
    std::lock_guard lock(mutex_);
    return minimum_;
}

void Log::SetWritesToStderr(bool on) {
    std::lock_guard lock(mutex_);
    stderr_ = on;
}

LogListenerToken Log::AddListener(LogListener listener, LogLevel minimum, LogDelivery delivery) {
    std::lock_guard lock(mutex_);
    // Tokens count upwards and are not handed out again after removal, so an old token cannot
    // remove a newer listener.
    const LogListenerToken token = ++lastToken_;
    entries_.push_back({token, minimum, delivery, std::make_shared<LogListener>(std::move(listener))});
    return token;
}

void Log::RemoveListener(LogListenerToken token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

}  // namespace Zorvik::Engine
