#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Redactor.h"

namespace Zorvik::Engine {
namespace {

std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Form {
    const char* name;
    const char* line;  // K stands for the key, V for the value
};

constexpr Form kForms[] = {
    {"json string", R"({"K":"V","room":7})"},
    {"json spaced", R"({ "K" : "V" , "room": 7 })"},
    {"json number", R"({"K":4711,"room":7})"},
    {"json escaped in a string", R"({"body":"{\"K\":\"V\",\"room\":7}"})"},
    {"form", "K=V&room=7"},
    {"url query", "POST http://127.0.0.1/api/user?room=7&K=V"},
    {"header", "K: V\r\nroom: 7"},
    {"single quoted", "{'K': 'V', 'room': 7}"},
};

constexpr const char* kSecretKeys[] = {
    "access_token",
    "id_token",
    "device_token",
    "android_push_token",
    "accessToken",
    "X-Access-Token",
    "ACCESS_TOKEN",
    "otp",
    "otp_code",
    "OTP",
    "password",
    "newPassword",
    "passwd",
    "pin",
    "mpin",
    "PIN",
    "account_number",
    "accountNumber",
    "bank_account_number",
    "ifsc",
    "ifsc_code",
    "IFSCCode",
    "pan",
    "pan_number",
    "pan_card",
    "PAN",
    "aadhar",
    "aadhaar_number",
    "upi_id",
    "vpa",
    "card_number",
    "cvv",
    "client_secret",
};

// Lookalikes: a secret word inside another word, or a flag or metadata about a secret.
constexpr const char* kPlainKeys[] = {
    "shipping",
    "pincode",
    "spinner",
    "opinion",
    "panel",
    "span",
    "company",
    "token_type",
    "tokens",
    "is_otp_verified",
    "pan_number_verified",
    "upi_id_verified",
    "otp_resend",
    "can_move_token",
    "code",
    "responseCode",
    "bank_name",
    "pawn_id",
};

std::string ValueFor(const Form& form) {
    return std::string_view(form.line).find("K\":4711") != std::string_view::npos ? "4711" : "s3cr3t.V4lue";
}

TEST(Redactor, MasksSecretValuesInEveryForm) {
    for (const Form& form : kForms) {
        for (const char* key : kSecretKeys) {
            const std::string templ = Replace(Replace(form.line, "4711", "V"), "K", key);
            const std::string line = Replace(templ, "V", ValueFor(form));
            const std::string expected = Replace(templ, "V", "***");
            EXPECT_EQ(Redact(line), expected) << form.name << " / " << key;
        }
    }
}

TEST(Redactor, LeavesLookalikeKeysAlone) {
    for (const Form& form : kForms) {
        for (const char* key : kPlainKeys) {
            const std::string line =
                Replace(Replace(Replace(form.line, "4711", "V"), "K", key), "V", ValueFor(form));
            EXPECT_EQ(Redact(line), line) << form.name << " / " << key;
        }
    }
}

TEST(Redactor, HandlesMixedAndAwkwardLines) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"access_token":"a1","otp":"1234","name":"Asha","pan_number":"AB12F"} ?access_token=b2&pin=3)",
         R"({"access_token":"***","otp":"***","name":"Asha","pan_number":"***"} ?access_token=***&pin=***)"},
        {"Authorization: Bearer eyJ.abc-_~+/=", "Authorization: ***"},
        {"retrying with Bearer eyJ.abc now", "retrying with Bearer *** now"},
        {R"({"token_type":"bearer","expires_in":60})", R"({"token_type":"bearer","expires_in":60})"},
        {R"({"password":"a\"b,c","next":1})", R"({"password":"***","next":1})"},
        {R"({"password":"cut off)", R"({"password":"***)"},
        {R"({"otp":null,"access_token":true,"pin":false})",
         R"({"otp":null,"access_token":true,"pin":false})"},
        {"password=&user=bob", "password=&user=bob"},
        {R"({"access_token":{"nested":1}})", R"({"access_token":{"nested":1}})"},
        {"user.password = hunter2 for bob", "user.password = *** for bob"},
        {"otp: 551122, resend in 30 s", "otp: ***, resend in 30 s"},
        {"wss://127.0.0.1:8080/ws?access_token=tok#frag", "wss://127.0.0.1:8080/ws?access_token=***#frag"},
        {"12:30:00 plain line, nothing = secret", "12:30:00 plain line, nothing = secret"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Redact(c.line), c.expected) << c.line;
}

TEST(Redactor, SurvivesArbitraryBytesAndIsStable) {
    using namespace std::string_literals;  // the alphabet holds a NUL byte
    std::mt19937 random(7);
    const std::string alphabet = "\"'\\:=&?{}[], \r\n\tpinotpaccess_token Bearer x9\0\xff\x80"s;
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            line.push_back(round % 3 == 0 ? static_cast<char>(anyByte(random)) : alphabet[pick(random)]);
        }
        const std::string once = Redact(line);
        EXPECT_EQ(Redact(once), once) << testing::PrintToString(line);
    }
}

// "12:34:56.789 [W] message\n"
bool IsStampedLine(std::string_view line, char letter, std::string_view message) {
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
    LogTest() { log.SetWritesToStderr(false); }

    LogListenerToken Listen(LogLevel minimum = LogLevel::Debug,
                            LogDelivery delivery = LogDelivery::WhenEnabled) {
        return log.AddListener(
            [this](LogLevel level, std::string_view m) {
                heard.push_back({level, std::string(m)});
            },
            minimum, delivery);
    }

    Log log;
    std::vector<Heard> heard;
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
        heard.clear();
        log.SetEnabled(c.enabled);
        log.SetMinimumLevel(c.logMinimum);
        const LogListenerToken token = Listen(c.listenerMinimum, c.delivery);
        EXPECT_EQ(log.Accepts(c.level), c.heard) << c.name;
        log.Write(c.level, "line");
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u) << c.name;
        log.RemoveListener(token);
    }
}

TEST_F(LogTest, StderrSinkWritesRedactedStampedLines) {
    log.SetWritesToStderr(true);
    Listen();
    testing::internal::CaptureStderr();
    log.Write(LogLevel::Warning, "login failed access_token=abc123&pin=9876");
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(IsStampedLine(written, 'W', "login failed access_token=***&pin=***")) << written;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].message, "login failed access_token=***&pin=***");

    log.SetEnabled(false);
    testing::internal::CaptureStderr();
    log.Write(LogLevel::Error, "quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, StaticCallsGoToTheCurrentLog) {
    Listen();
    Log::SetCurrent(&log);
    Log::Info("pawn ", 3, " moved by ", 2.5, " otp=", 1234);
    Log::Error("plain");
    Log::Debug(std::string("from a string"));
    Log::SetCurrent(nullptr);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].level, LogLevel::Info);
    EXPECT_EQ(heard[0].message, "pawn 3 moved by 2.5 otp=***");
    EXPECT_EQ(heard[1].level, LogLevel::Error);
    EXPECT_EQ(heard[2].message, "from a string");
}

TEST_F(LogTest, DestroyedLogStopsBeingCurrent) {
    Log* registered = nullptr;
    {
        Log scoped;
        Log::SetCurrent(&scoped);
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
    Log::SetCurrent(&log);
    Listen(LogLevel::Warning);
    Log::Info("a ", CountingPart{&formatted});
    EXPECT_EQ(formatted, 0);
    Log::Warning("a ", CountingPart{&formatted});
    EXPECT_EQ(formatted, 1);
    Log::SetCurrent(nullptr);
}

TEST_F(LogTest, ListenersCanMisbehaveWithoutHarm) {
    int reentrantCalls = 0;
    LogListenerToken removed = 0;
    log.AddListener([&](LogLevel, std::string_view) {
        ++reentrantCalls;
        log.Write(LogLevel::Error, "from inside a listener");
        log.RemoveListener(removed);
    });
    log.AddListener([](LogLevel, std::string_view) { throw std::runtime_error("listener failure"); });
    removed = Listen();
    const LogListenerToken survivor = Listen();

    log.Write(LogLevel::Info, "first");
    log.Write(LogLevel::Info, "second");

    EXPECT_EQ(reentrantCalls, 2);
    ASSERT_EQ(heard.size(), 2u) << "the removed listener heard nothing, the survivor both lines";
    EXPECT_EQ(heard[0].message, "first");
    EXPECT_EQ(heard[1].message, "second");
    log.RemoveListener(survivor);
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::string> lines;
    log.AddListener([&lines](LogLevel, std::string_view m) { lines.emplace_back(m); });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i)
                log.Write(LogLevel::Error, "thread " + std::to_string(t) + " password=x");
        });
    }
    for (int i = 0; i < kLines; ++i) log.RemoveListener(log.AddListener([](LogLevel, std::string_view) {}));
    for (std::thread& thread : threads) thread.join();

    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.size() == 21 && line.starts_with("thread ") && line.ends_with(" password=***"))
            << line;
    }
}

}  // namespace
}  // namespace Zorvik::Engine
