/*
 * Feeds single JSON lines to ParseAutomationCommand, which returns a variant holding either a
 * typed command or an AutomationError. One table pairs accepted lines with the exact command
 * expected, defaults included. The other pairs refused lines with a fragment of the error message,
 * so wording may change as long as the fragment stays. Limits are tested from both sides where the
 * tables hold a last accepted and a first refused value.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AutomationCommand.h"

namespace Zorvik::App {
namespace {

struct GoodLine {
    std::string line;
    AutomationCommand expected;
    // GoogleTest finds this friend by argument-dependent lookup and names the failing case by its
    // line; without it the parameter would be printed as raw bytes.
    friend void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.line; }
};

class AutomationCommandGood : public testing::TestWithParam<GoodLine> {};

TEST_P(AutomationCommandGood, ParsesToCommand) {
    const auto result = ParseAutomationCommand(GetParam().line);
    // The streamed message is evaluated only when the check fails, and then the variant does hold
    // an AutomationError, so std::get does not throw on the passing path.
    ASSERT_TRUE(std::holds_alternative<AutomationCommand>(result))
        << GetParam().line << " → " << std::get<AutomationError>(result).message;
    EXPECT_TRUE(std::get<AutomationCommand>(result) == GetParam().expected) << GetParam().line;
}

// A missing or null "frames" becomes 1, a missing "timeout" 10 and a missing "dx" 0. Key order,
// surrounding spaces and unknown keys do not matter. The script command differs from the rest: it
// carries the whole parsed object, "cmd" included, so the service can read its own fields.
INSTANTIATE_TEST_SUITE_P(
    Lines, AutomationCommandGood,
    testing::Values(
        GoodLine{R"({"cmd":"step"})", StepCommand{1}},
        GoodLine{R"({"cmd":"step","frames":0})", StepCommand{0}},
        GoodLine{R"({"cmd":"step","frames":100000})", StepCommand{100000}},
        GoodLine{R"({"cmd":"step","frames":null})", StepCommand{1}},
        GoodLine{R"(  {"frames":3,"cmd":"step","extra":[1]}  )", StepCommand{3}},
        GoodLine{R"({"cmd":"advance","seconds":2.5})", AdvanceCommand{2.5}},
        GoodLine{R"({"cmd":"advance","seconds":0})", AdvanceCommand{0}},
        GoodLine{R"({"cmd":"run","seconds":1.5})", RunCommand{1.5}},
        GoodLine{R"({"cmd":"wait","path":"Init/InitCanvas"})", WaitCommand{"Init/InitCanvas", {}, 10}},
        GoodLine{R"({"cmd":"wait","text":"Ludo","timeout":0.5})", WaitCommand{{}, "Ludo", 0.5}},
        GoodLine{R"({"cmd":"tree"})", TreeCommand{}},
        GoodLine{R"({"cmd":"tap","path":"MainMenu/LoginPage/GuestLoginButton"})",
                 TapCommand{"MainMenu/LoginPage/GuestLoginButton"}},
        GoodLine{R"({"cmd":"drag","path":"A/B","dx":-12.5,"dy":300})", DragCommand{"A/B", -12.5, 300}},
        GoodLine{R"({"cmd":"drag","path":"A/B","dy":-10000})", DragCommand{"A/B", 0, -10000}},
        GoodLine{R"({"cmd":"wheel","path":"A/B","dy":-3})", WheelCommand{"A/B", -3}},
        GoodLine{R"({"cmd":"type","path":"A/B","text":"नमस्ते 42"})", TypeCommand{"A/B", "नमस्ते 42"}},
        GoodLine{R"({"cmd":"type","path":"A/B","text":""})", TypeCommand{"A/B", ""}},
        GoodLine{R"({"cmd":"key","key":"back"})", KeyCommand{Engine::Key::Back}},
        GoodLine{R"({"cmd":"key","key":"backspace"})", KeyCommand{Engine::Key::Backspace}},
        GoodLine{R"({"cmd":"pause","on":false})", PauseCommand{false}},
        GoodLine{R"({"cmd":"screenshot","file":"/tmp/a.png"})", ScreenshotCommand{"/tmp/a.png"}},
        GoodLine{R"({"cmd":"prefs"})", PrefsCommand{}}, GoodLine{R"({"cmd":"events"})", EventsCommand{}},
        GoodLine{R"({"cmd":"platform"})", PlatformCommand{}},
        GoodLine{R"({"cmd":"script","service":"reachability","offline":true})",
                 ScriptCommand{"reachability",
                               {{"cmd", "script"}, {"service", "reachability"}, {"offline", true}}}},
        GoodLine{R"({"cmd":"quit"})", QuitCommand{}}));

struct BadLine {
    std::string line;
    // Usually the name of the field at fault, which shows that the line was refused for the
    // intended reason and not for another one.
    std::string error;  // part of the expected message
    friend void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }
};

class AutomationCommandBad : public testing::TestWithParam<BadLine> {};

TEST_P(AutomationCommandBad, ReportsWhy) {
    const auto result = ParseAutomationCommand(GetParam().line);
    // Has to be fatal: the next check calls std::get<AutomationError>, which throws if a command
    // was parsed.
    ASSERT_TRUE(std::holds_alternative<AutomationError>(result)) << GetParam().line;
    EXPECT_NE(std::get<AutomationError>(result).message.find(GetParam().error), std::string::npos)
        << GetParam().line << " → " << std::get<AutomationError>(result).message;
}

// Two commands on one line are malformed, while valid JSON that is not an object gets its own
// error. Several rows sit just past a limit: 100001 frames where 100000 passes, and a drag of
// 10001 where -10000 passes. The frame count 18446744073709551615 is the largest unsigned 64-bit
// value and would turn into -1 in a signed one, so the range has to be checked before narrowing. A
// wait takes a path or a text, but not both.
INSTANTIATE_TEST_SUITE_P(
    Lines, AutomationCommandBad,
    testing::Values(
        BadLine{"", "malformed"}, BadLine{"not json", "malformed"}, BadLine{R"({"cmd":"step")", "malformed"},
        BadLine{R"({"cmd":"step"} {"cmd":"tree"})", "malformed"}, BadLine{"[1,2]", "object"},
        BadLine{R"("step")", "object"}, BadLine{"{}", "cmd"}, BadLine{R"({"cmd":7})", "cmd"},
        BadLine{R"({"cmd":"fly"})", "unknown cmd"}, BadLine{R"({"cmd":"step","frames":"x"})", "frames"},
        BadLine{R"({"cmd":"step","frames":-1})", "frames"},
        BadLine{R"({"cmd":"step","frames":1.5})", "frames"},
        BadLine{R"({"cmd":"step","frames":100001})", "frames"},
        BadLine{R"({"cmd":"step","frames":18446744073709551615})", "frames"},
        BadLine{R"({"cmd":"advance"})", "seconds"}, BadLine{R"({"cmd":"advance","seconds":-0.1})", "seconds"},
        BadLine{R"({"cmd":"advance","seconds":1e308})", "seconds"},
        BadLine{R"({"cmd":"advance","seconds":3601})", "seconds"}, BadLine{R"({"cmd":"run"})", "seconds"},
        BadLine{R"({"cmd":"run","seconds":-1})", "seconds"}, BadLine{R"({"cmd":"wait","timeout":1})", "path"},
        BadLine{R"({"cmd":"wait","path":"A","text":"B"})", "either"},
        BadLine{R"({"cmd":"wait","path":3})", "path"},
        BadLine{R"({"cmd":"wait","path":"A","timeout":"soon"})", "timeout"},
        BadLine{R"({"cmd":"tap"})", "path"}, BadLine{R"({"cmd":"tap","path":["A"]})", "path"},
        BadLine{R"({"cmd":"drag","dy":10})", "path"},
        BadLine{R"({"cmd":"drag","path":"A","dx":"far"})", "dx"},
        BadLine{R"({"cmd":"drag","path":"A","dy":10001})", "dy"},
        BadLine{R"({"cmd":"wheel","path":"A"})", "dy"},
        BadLine{R"({"cmd":"wheel","path":"A","dy":-101})", "dy"},
        BadLine{R"({"cmd":"type","path":"A"})", "text"}, BadLine{R"({"cmd":"type","text":"abc"})", "path"},
        BadLine{R"({"cmd":"key","key":"escape"})", "unknown key"}, BadLine{R"({"cmd":"key"})", "key"},
        BadLine{R"({"cmd":"pause"})", "on"}, BadLine{R"({"cmd":"pause","on":1})", "on"},
        BadLine{R"({"cmd":"screenshot"})", "file"}, BadLine{R"({"cmd":"screenshot","file":""})", "file"},
        BadLine{R"({"cmd":"script","offline":true})", "service"}));

TEST(AutomationCommand, RefusesOverlongLinesAndText) {
    // The path alone is MaxLineBytes long, so the JSON around it pushes the line over the limit.
    const std::string longLine = R"({"cmd":"tap","path":")" + std::string(MaxLineBytes, 'a') + R"("})";
    EXPECT_TRUE(std::holds_alternative<AutomationError>(ParseAutomationCommand(longLine)));
    // The text has its own case because "type" is otherwise the command whose payload may be free
    // text of any length.
    const std::string longText = R"({"cmd":"type","path":"A","text":")" + std::string(20000, 'a') + R"("})";
    EXPECT_TRUE(std::holds_alternative<AutomationError>(ParseAutomationCommand(longText)));
}

}  // namespace
}  // namespace Zorvik::App
