/*
 * Exercises the log from both ends: what reaches listeners and the stderr sink, and what the
 * static calls do through the current log. The fixture owns a log with a small set of secret words
 * and its stderr sink off, plus a helper that registers a listener copying lines into a list.
 * Tests cover level filtering, redaction, lazy formatting, listeners that write, throw or vanish
 * during delivery, and several threads writing at once. Those that make the fixture's log current
 * clear it again before they end.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace Zorvik::Engine {
namespace {

// A small policy of the test's own: the app gives the real one.
constexpr std::array<std::string_view, 1> kWords = {"pin"};
constexpr std::array<std::string_view, 1> kPrefixes = {"otp"};
constexpr std::array<std::string_view, 1> kSuffixes = {"token"};
constexpr std::array<std::string_view, 1> kFragments = {"password"};
constexpr SecretWords kSecretWords{kWords, kPrefixes, kSuffixes, kFragments, {}, {}, {}};

// "12:34:56.789 [W] message\n"
bool IsStampedLine(std::string_view line, char letter, std::string_view message) {
    // A 0 in the shape stands for any digit, and other characters must match exactly. The digits
    // are not compared with a time, as the test cannot know it.
    constexpr std::string_view shape = "00:00:00.000";
    if (line.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
    }
    return line.substr(shape.size()) == " [" + std::string(1, letter) + "] " + std::string(message) + "\n";
}

struct Heard {
    LogLevel level;
    std::string message;
};

class LogTest : public testing::Test {
protected:
    LogTest() { log_.SetWritesToStderr(false); }

    LogListenerToken Listen(LogLevel minimum = LogLevel::Debug,
                            LogDelivery delivery = LogDelivery::WhenEnabled) {
        return log_.AddListener(
            [this](LogLevel level, std::string_view m) {
                heard_.push_back({level, std::string(m)});
            },
            minimum, delivery);
    }

    Log log_{Redactor(kSecretWords)};
    std::vector<Heard> heard_;
};

TEST_F(LogTest, SwitchAndLevelsDecideWhoHears) {
    struct Case {
        const char* name;
        bool enabled;
        LogLevel logMinimum;
        LogLevel listenerMinimum;
        LogDelivery delivery;
        LogLevel level;
        bool heard;
    };
    using enum LogLevel;
    // An Always listener passes over the switch and the log's minimum but still obeys its own:
    // with the log at Error and the listener at Info, an Info line is heard.
    const Case cases[] = {
        {"all on", true, Debug, Debug, LogDelivery::WhenEnabled, Debug, true},
        {"below the log minimum", true, Warning, Debug, LogDelivery::WhenEnabled, Info, false},
        {"below the listener minimum", true, Debug, Error, LogDelivery::WhenEnabled, Warning, false},
        {"switch off", false, Debug, Debug, LogDelivery::WhenEnabled, Error, false},
        {"switch off, always listener", false, Debug, Error, LogDelivery::Always, Error, true},
        {"switch off, always listener, below its minimum", false, Debug, Error, LogDelivery::Always, Warning,
         false},
        {"always listener ignores the log minimum", true, Error, Info, LogDelivery::Always, Info, true},
    };
    for (const Case& c : cases) {
        heard_.clear();
        log_.SetEnabled(c.enabled);
        log_.SetMinimumLevel(c.logMinimum);
        const LogListenerToken token = Listen(c.listenerMinimum, c.delivery);
        // Asked while the listener is registered, since Accepts must agree with what Write then
        // delivers, including to the Always listener of a log that is switched off.
        EXPECT_EQ(log_.Accepts(c.level), c.heard) << c.name;
        log_.Write(c.level, "line");
        EXPECT_EQ(heard_.size(), c.heard ? 1u : 0u) << c.name;
        // A leftover listener would hear the lines of later cases and spoil their counts.
        log_.RemoveListener(token);
    }
}

TEST_F(LogTest, StderrSinkWritesRedactedStampedLines) {
    log_.SetWritesToStderr(true);
    Listen();
    testing::internal::CaptureStderr();
    log_.Write(LogLevel::Warning, "login failed access_token=abc123&pin=9876");
    const std::string written = testing::internal::GetCapturedStderr();

    // Sink and listener both get the masked text; the time and level letter appear on stderr
    // alone. The name access_token is caught by the suffix token, pin as a whole word.
    EXPECT_TRUE(IsStampedLine(written, 'W', "login failed access_token=***&pin=***")) << written;
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].message, "login failed access_token=***&pin=***");

    log_.SetEnabled(false);
    testing::internal::CaptureStderr();
    log_.Write(LogLevel::Error, "quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, StaticCallsGoToTheCurrentLog) {
    Listen();
    Log::SetCurrent(&log_);
    // The masking has to act on the joined line: neither " otp=" nor 1234 is a secret on its own.
    Log::Info("pawn ", 3, " moved by ", 2.5, " otp=", 1234);
    Log::Error("plain");
    Log::Debug(std::string("from a string"));
    Log::SetCurrent(nullptr);

    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_EQ(heard_[0].level, LogLevel::Info);
    EXPECT_EQ(heard_[0].message, "pawn 3 moved by 2.5 otp=***");
    EXPECT_EQ(heard_[1].level, LogLevel::Error);
    EXPECT_EQ(heard_[2].message, "from a string");
}

TEST_F(LogTest, DestroyedLogStopsBeingCurrent) {
    Log* registered = nullptr;
    {
        Log scoped;
        Log::SetCurrent(&scoped);
        // Kept for comparing addresses after the scope ends; it must not be dereferenced then, as
        // the log is gone.
        registered = &Log::Current();
    }
    EXPECT_NE(&Log::Current(), registered);
}

struct CountingPart {
    int* formatted;
};

std::ostream& operator<<(std::ostream& out, const CountingPart& part) {
    ++*part.formatted;
    return out << "part";
}

TEST_F(LogTest, PartsAreNotFormattedWhenNobodyHears) {
    int formatted = 0;
    Log::SetCurrent(&log_);
    // With stderr off this listener is the sole audience, so an Info line has no taker and its
    // parts must stay unformatted. The Warning is formatted once.
    Listen(LogLevel::Warning);
    Log::Info("a ", CountingPart{&formatted});
    EXPECT_EQ(formatted, 0);
    Log::Warning("a ", CountingPart{&formatted});
    EXPECT_EQ(formatted, 1);
    Log::SetCurrent(nullptr);
}

TEST_F(LogTest, ListenersCanMisbehaveWithoutHarm) {
    int reentrantCalls = 0;
    // Captured by reference, because the token is known only after the first listener is
    // registered. That listener runs first, so the removal takes effect within the delivery of the
    // first line.
    LogListenerToken removed = 0;
    log_.AddListener([&](LogLevel, std::string_view) {
        ++reentrantCalls;
        // The nested write must be dropped: otherwise it would recurse, and the survivor would
        // hear more than two lines.
        log_.Write(LogLevel::Error, "from inside a listener");
        log_.RemoveListener(removed);
    });
    log_.AddListener([](LogLevel, std::string_view) { throw std::runtime_error("listener failure"); });
    removed = Listen();
    const LogListenerToken survivor = Listen();

    log_.Write(LogLevel::Info, "first");
    log_.Write(LogLevel::Info, "second");

    EXPECT_EQ(reentrantCalls, 2);
    ASSERT_EQ(heard_.size(), 2u) << "the removed listener heard nothing, the survivor both lines";
    EXPECT_EQ(heard_[0].message, "first");
    EXPECT_EQ(heard_[1].message, "second");
    log_.RemoveListener(survivor);
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::string> lines;
    // Appends without a lock of its own, so the test relies on the log calling listeners one at a
    // time.
    log_.AddListener([&lines](LogLevel, std::string_view m) { lines.emplace_back(m); });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i)
                log_.Write(LogLevel::Error, "thread " + std::to_string(t) + " password=x");
        });
    }
    // Changes the listener list while the writers run, to show that this costs no lines.
    for (int i = 0; i < kLines; ++i) log_.RemoveListener(log_.AddListener([](LogLevel, std::string_view) {}));
    for (std::thread& thread : threads) thread.join();

    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const std::string& line : lines) {
        // 7 characters of "thread ", 1 digit, 10 of " password=" and 3 stars make 21, so a torn or
        // merged line fails.
        EXPECT_TRUE(line.size() == 21 && line.starts_with("thread ") && line.ends_with(" password=***"))
            << line;
    }
}

TEST(LogRedaction, ALogMasksTheWordsItWasGivenAndBearerTokensAlways) {
    struct Case {
        const char* name;
        SecretWords words;
        const char* expected;
    };
    // Without words the token and pin values stay readable, but the text after Bearer is masked by
    // either log.
    const Case cases[] = {
        {"no words", {}, "access_token=abc&pin=12 Bearer ***"},
        {"the app's words", kSecretWords, "access_token=***&pin=*** Bearer ***"},
    };
    for (const Case& c : cases) {
        Log log{Redactor(c.words)};
        log.SetWritesToStderr(false);
        std::string heard;
        log.AddListener([&heard](LogLevel, std::string_view line) { heard = line; });
        log.Write(LogLevel::Info, "access_token=abc&pin=12 Bearer xyz");
        EXPECT_EQ(heard, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace Zorvik::Engine
