#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Redactor.h"

namespace Zorvik::Engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Whether a listener hears lines while the log switch is off. The analytics error listener needs
// errors in builds that write no log.
enum class LogDelivery { WhenEnabled, Always };

using LogListener = std::function<void(LogLevel level, std::string_view message)>;
using LogListenerToken = std::uint64_t;

// The engine log. Every line passes its redactor before the stderr sink or any listener sees it. This is
// the one engine service other threads may call: a lock guards the sinks and listeners.
// A line logged from inside a listener reaches nobody, since it would come back to that listener.
class Log {
public:
    // The redactor's secret words are the app's to give.
    explicit Log(Redactor redactor = {});
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The instance the app registered, or a process-wide default that writes to stderr.
    static Log& Current();
    static void SetCurrent(Log* log);

    static void Debug(std::string_view message) { Current().Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Current().Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Current().Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Current().Write(LogLevel::Error, message); }

    // Log::Info("joined ", tournamentId, " in ", seconds, " s"): the parts are streamed one after
    // another, and only when someone will hear the line.
    template <class A, class B, class... Rest>
    static void Debug(const A& a, const B& b, const Rest&... rest) {
        Current().WriteParts(LogLevel::Debug, a, b, rest...);
    }
    template <class A, class B, class... Rest>
    static void Info(const A& a, const B& b, const Rest&... rest) {
        Current().WriteParts(LogLevel::Info, a, b, rest...);
    }
    template <class A, class B, class... Rest>
    static void Warning(const A& a, const B& b, const Rest&... rest) {
        Current().WriteParts(LogLevel::Warning, a, b, rest...);
    }
    template <class A, class B, class... Rest>
    static void Error(const A& a, const B& b, const Rest&... rest) {
        Current().WriteParts(LogLevel::Error, a, b, rest...);
    }

    void Write(LogLevel level, std::string_view message);
    // True when a line at `level` would reach the stderr sink or a listener.
    bool Accepts(LogLevel level) const;

    // The build's log switch: off, no line is written and only Always listeners hear anything.
    void SetEnabled(bool enabled);
    bool Enabled() const;
    // Lines below this level are dropped, except for Always listeners, which have their own minimum.
    void SetMinimumLevel(LogLevel level);
    LogLevel MinimumLevel() const;
    // The default sink: "12:34:56.789 [I] message" lines on stderr (stdout carries automation).
    void SetWritesToStderr(bool on);

    LogListenerToken AddListener(LogListener listener, LogLevel minimum = LogLevel::Debug,
                                 LogDelivery delivery = LogDelivery::WhenEnabled);
    // Once this returns, the listener is not running and will not be called again (unless it is the
    // caller itself, removing itself from inside its own call).
    void RemoveListener(LogListenerToken token);

    static std::string FormatLine(LogLevel level, std::string_view message);

private:
    struct Entry {
        LogListenerToken token;
        LogLevel minimum;
        LogDelivery delivery;
        std::shared_ptr<LogListener> listener;
    };

    template <class... Parts>
    void WriteParts(LogLevel level, const Parts&... parts) {
        if (!Accepts(level)) return;
        std::ostringstream stream;
        (stream << ... << parts);
        Write(level, stream.str());
    }

    bool HeardBy(const Entry& entry, LogLevel level) const;
    bool WrittenAt(LogLevel level) const;

    const Redactor redactor_;
    mutable std::recursive_mutex mutex_;
    std::vector<Entry> entries_;
    LogListenerToken lastToken_ = 0;
    bool enabled_ = true;
    bool stderr_ = true;
    LogLevel minimum_ = LogLevel::Debug;
};

}  // namespace Zorvik::Engine
