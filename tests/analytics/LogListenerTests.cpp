/*
 * Drives log lines through the analytics log listener and checks the events that reach the event
 * log service. A test writes with Engine::Log or passes a message and trace to
 * AnalyticsManager::HandleLog, which leaves an event in a queue. Running a frame empties that
 * queue into eventLog_, so the sent events can be read only after Frame(). The cases pin down
 * which lines count, how texts are cut, how far the queue grows and what happens when errors arise
 * during sending or on other threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "AnalyticsFixture.h"

namespace Zorvik::Analytics::Testing {
namespace {

class LogListenerTest : public AnalyticsFixture {
protected:
    LogListenerTest() { AddManager(); }
};

TEST_F(LogListenerTest, OnlyErrorsAndExceptionsBecomeEventsNamedAfterTheirType) {
    const struct {
        Engine::LogLevel level;
        const char* line;
        const char* event;  // null: none
    } cases[] = {
        {Engine::LogLevel::Error, "socket closed", "vm_error"},
        {Engine::LogLevel::Error, "Exception: bad record", "vm_exception"},
        {Engine::LogLevel::Warning, "slow frame", nullptr},
        {Engine::LogLevel::Info, "joined", nullptr},
        {Engine::LogLevel::Debug, "tick", nullptr},
    };
    // The level decides whether there is an event, and the text decides its name: both Error rows
    // share a level, but the one starting with "Exception:" becomes vm_exception.
    for (const auto& c : cases) {
        // The rows share one fixture, so the previous row's event has to go before index 0 can
        // mean this row's.
        eventLog_.sent.clear();
        Engine::Log::Current().Write(c.level, c.line);
        Frame();
        if (!c.event) {
            EXPECT_TRUE(eventLog_.sent.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(eventLog_.sent.size(), 1u) << c.line;
        EXPECT_EQ(eventLog_.sent[0].name, c.event);
        EXPECT_EQ(eventLog_.Param(0, "log_message"), c.line);
        EXPECT_EQ(eventLog_.Param(0, "stack_trace"), "");
    }
}

TEST_F(LogListenerTest, AnErrorIsReportedEvenWhileTheLogIsSwitchedOff) {
    Engine::Log::Current().SetEnabled(false);
    Engine::Log::Error("lost save");
    // The log is on again before the frame runs, so the event must have been queued at the moment
    // of the write.
    Engine::Log::Current().SetEnabled(true);
    Frame();
    ASSERT_EQ(eventLog_.Names(), std::vector<std::string>{"vm_error"});
}

TEST_F(LogListenerTest, MessageAndTraceAreCutTo99CharactersEach) {
    const std::string message(150, 'm');
    const std::string shortTrace = "at Board::Move\nat Match::Turn";
    const std::string longTrace(120, 't');
    AnalyticsManager::HandleLog(message, shortTrace, LogType::Error);
    AnalyticsManager::HandleLog("short", longTrace, LogType::Exception);
    // A line written to the log carries no separate trace: the text up to the first newline
    // becomes the message, and the 120 characters after it become the trace, cut to 99.
    Engine::Log::Error("first line\n" + longTrace);
    Frame();

    ASSERT_EQ(eventLog_.sent.size(), 3u);
    EXPECT_EQ(eventLog_.Param(0, "log_message"), std::string(99, 'm'));
    // A trace handed over on its own keeps its newlines; this one is under the limit and passes
    // unchanged.
    EXPECT_EQ(eventLog_.Param(0, "stack_trace"), shortTrace);
    EXPECT_EQ(eventLog_.sent[1].name, "vm_exception");
    EXPECT_EQ(eventLog_.Param(1, "stack_trace"), std::string(99, 't'));
    EXPECT_EQ(eventLog_.Param(2, "log_message"), "first line");
    EXPECT_EQ(eventLog_.Param(2, "stack_trace"), std::string(99, 't'));
}

TEST(CutTextTest, CountsCharactersAndNeverSplitsOne) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string cut;
    } cases[] = {
        {"", 99, ""},
        {"abc", 99, "abc"},
        {"abcdef", 3, "abc"},
        {"\xE0\xA4\xB2\xE0\xA5\x82\xE0\xA4\xA1\xE0\xA5\x8B", 2, "\xE0\xA4\xB2\xE0\xA5\x82"},
        {"a\xC3\xA9z", 2, "a\xC3\xA9"},
    };
    // The limit counts UTF-8 characters, not bytes: two characters of three bytes each keep six
    // bytes, and "a" plus a two-byte character keeps three.
    for (const auto& c : cases) EXPECT_EQ(CutText(c.text, c.limit), c.cut) << c.text;
}

TEST_F(LogListenerTest, AnErrorLoggedWhileAnEventIsSentMakesNoNewEvent) {
    // The hook logs a new error from inside the sending of the first. If that queued another
    // event, each send would cause the next one without end, so three frames run to give such a
    // follow-up time to show.
    eventLog_.duringLog = [] { Engine::Log::Error("event log service failed"); };
    Engine::Log::Error("first failure");
    Frame(3);
    ASSERT_EQ(eventLog_.sent.size(), 1u);
    EXPECT_EQ(eventLog_.Param(0, "log_message"), "first failure");
    EXPECT_EQ(AnalyticsManager::QueuedLogEvents(), 0u);
    EXPECT_TRUE(Logged("event log service failed")) << "the line itself is still written";
}

TEST_F(LogListenerTest, AnErrorStormKeepsABoundedQueue) {
    for (std::size_t i = 0; i < AnalyticsManager::MaxQueuedLogEvents + 40; ++i)
        Engine::Log::Error("storm ", i);
    EXPECT_EQ(AnalyticsManager::QueuedLogEvents(), AnalyticsManager::MaxQueuedLogEvents);
    Frame();
    EXPECT_EQ(eventLog_.sent.size(), AnalyticsManager::MaxQueuedLogEvents);
    // The queue keeps the earliest lines: with 40 more errors than it holds, "storm 0" is still
    // the first one sent.
    EXPECT_EQ(eventLog_.Param(0, "log_message"), "storm 0");
}

// Errors from several threads at once while the main thread runs frames: each becomes its own event
// with its own text, and the services are only ever called on the main thread.
TEST_F(LogListenerTest, ErrorsFromSeveralThreadsAreEachSentWholeOnTheMainThread) {
    constexpr int Threads = 4;
    constexpr int LinesPerThread = 40;
    std::atomic<int> running{Threads};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t, &running] {
            for (int i = 0; i < LinesPerThread; ++i) Engine::Log::Error("worker ", t, " failure ", i);
            // Counted down after the thread's last write, so the main loop goes on running frames
            // while lines may still arrive.
            --running;
        });
    while (running > 0) Frame();
    for (auto& thread : threads) thread.join();
    // Sends what was queued after the last frame of the loop had already emptied the queue.
    Frame();

    ASSERT_EQ(eventLog_.sent.size(), static_cast<std::size_t>(Threads * LinesPerThread));
    std::set<std::string> messages;
    for (std::size_t i = 0; i < eventLog_.sent.size(); ++i) {
        EXPECT_EQ(eventLog_.sent[i].thread, std::this_thread::get_id());
        EXPECT_EQ(eventLog_.Keys(i), (std::vector<std::string>{"log_message", "stack_trace", "session_id"}));
        messages.insert(eventLog_.Param(i, "log_message"));
    }
    // A set drops duplicates, so equal sizes mean that all 160 texts differ and none was sent
    // twice.
    EXPECT_EQ(messages.size(), eventLog_.sent.size());
    EXPECT_TRUE(messages.contains("worker 3 failure 39"));
}

}  // namespace
}  // namespace Zorvik::Analytics::Testing
