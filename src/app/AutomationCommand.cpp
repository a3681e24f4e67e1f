/*
 * Turns one line of text into a typed automation command or an error message.
 * ParseAutomationCommand checks the size and the JSON, then looks up "cmd" in a table of parsers,
 * and the parser found there reads the object's members through an Arguments reader. The reader
 * remembers the first problem and hands back filler values from then on, so a parser can read
 * straight through without checking after each member. Filler never reaches the caller, because
 * Finish returns the error in place of the command. Members that a parser does not ask for raise
 * no error.
 */
#include "app/AutomationCommand.h"

#include <cmath>
#include <functional>
#include <map>

namespace Zorvik::App {

namespace {

using nlohmann::json;
using ParseResult = std::variant<AutomationCommand, AutomationError>;

// Reads the arguments of one command, keeping the first problem; a null member counts as absent.
class Arguments {
public:
    // Keeps a reference, so the JSON object has to outlive the reader; the parsers create both
    // within one call.
    explicit Arguments(const json& object) : object_(object) {}

    // Accepts only JSON integers: 5 passes, while 5.0 and "5" are refused because the library
    // stores them as a float and a string.
    long long Integer(const char* key, long long fallback, long long max) {
        const json* value = Find(key);
        if (!value) return fallback;
        // Unsigned values are compared as unsigned first, so a number above the range of long long
        // fails here instead of wrapping to a negative one.
        const bool inRange = value->is_number_unsigned()
                                 ? value->get<unsigned long long>() <= static_cast<unsigned long long>(max)
                                 : value->is_number_integer() && value->get<long long>() >= 0 &&
                                       value->get<long long>() <= max;
        if (!value->is_number_integer() || !inRange)
            return Fail(key, "a whole number from 0 to " + std::to_string(max), fallback);
        return value->get<long long>();
    }

    // An empty fallback makes the member required: "advance" without "seconds" fails, while "wait"
    // without "timeout" gets its default.
    double Seconds(const char* key, std::optional<double> fallback) {
        const json* value = Find(key);
        if (!value) {
            if (!fallback) return Fail(key, "given", 0.0);
            return *fallback;
        }
        if (!value->is_number()) return Fail(key, "a number of seconds", 0.0);
        const double seconds = value->get<double>();
        // The range check also keeps the driver's later conversions to clock durations within
        // bounds.
        if (!std::isfinite(seconds) || seconds < 0 || seconds > MaxSeconds)
            return Fail(key, "from 0 to " + std::to_string(static_cast<int>(MaxSeconds)) + " seconds", 0.0);
        return seconds;
    }

    // A finite number from -limit to limit.
    double Number(const char* key, std::optional<double> fallback, double limit) {
        const json* value = Find(key);
        if (!value) {
            if (!fallback) return Fail(key, "given", 0.0);
            return *fallback;
        }
        // A value that is not a number becomes NAN, so one test rejects wrong types and
        // out-of-range values alike. The isfinite part is needed because NAN > limit is false.
        const double number = value->is_number() ? value->get<double>() : NAN;
        if (!std::isfinite(number) || std::fabs(number) > limit)
            return Fail(key,
                        "a number from -" + std::to_string(static_cast<int>(limit)) + " to " +
                            std::to_string(static_cast<int>(limit)),
                        0.0);
        return number;
    }

    // Absent and null give nullopt without an error; a value of another type gives nullopt and
    // records one.
    std::optional<std::string> OptionalText(const char* key) {
        const json* value = Find(key);
        if (!value) return std::nullopt;
        if (!value->is_string()) return Fail(key, "a text", std::optional<std::string>{});
        return value->get<std::string>();
    }

    // A wrong type has already been recorded by OptionalText, so "given" is reported only for a
    // member that is really absent. An empty string counts as given.
    std::string Text(const char* key) {
        auto text = OptionalText(key);
        if (!text && !error_) return Fail(key, "given", std::string{});
        return text.value_or("");
    }

    // Has no fallback: an absent or null member fails with the same message as one of the wrong
    // type.
    bool Boolean(const char* key) {
        const json* value = Find(key);
        if (!value || !value->is_boolean()) return Fail(key, "true or false", false);
        return value->get<bool>();
    }

    // For rules that go beyond a single member. An earlier error wins, so a follow-on failure does
    // not hide its cause.
    void Require(bool condition, const char* message) {
        if (!condition && !error_) error_ = message;
    }

    // Every parser that reads members has to return through here; returning the command directly
    // would let filler values pass as real input.
    ParseResult Finish(AutomationCommand command) const {
        if (error_) return AutomationError{*error_};
        return command;
    }

private:
    const json* Find(const char* key) const {
        const auto found = object_.find(key);
        return found == object_.end() || found->is_null() ? nullptr : &*found;
    }

    // Builds messages such as "frames" must be a whole number from 0 to 100000, with the key in
    // quotes. The fallback only gives the caller something to return.
    template <class T>
    T Fail(const char* key, const std::string& expected, T fallback) {
        if (!error_) error_ = "\"" + std::string(key) + "\" must be " + expected;
        return fallback;
    }

    const json& object_;
    std::optional<std::string> error_;
};

// The key names accepted by "key".
std::optional<Engine::Key> KeyNamed(std::string_view name) {
    using Engine::Key;
    static const std::map<std::string_view, Key> keys{
        {"back", Key::Back},     {"enter", Key::Enter}, {"backspace", Key::Backspace},
        {"delete", Key::Delete}, {"left", Key::Left},   {"right", Key::Right},
        {"home", Key::Home},     {"end", Key::End},     {"tab", Key::Tab}};
    const auto found = keys.find(name);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

// Counted in bytes, not characters. The driver spends one frame on each code point, so this also
// bounds the frames of one "type" command: 10000 ASCII letters take 10000 frames after the tap.
constexpr std::size_t MaxTypedBytes = 10000;

ParseResult ParseWait(const json& object) {
    Arguments args(object);
    WaitCommand wait;
    wait.path = args.OptionalText("path");
    wait.text = args.OptionalText("text");
    wait.timeout = args.Seconds("timeout", DefaultWaitTimeout);
    // Comparing the two has_value results with != is an exclusive or: both given and neither given
    // are refused. WaitSatisfied relies on this when it dereferences text without a check.
    args.Require(wait.path.has_value() != wait.text.has_value(), "wait needs either \"path\" or \"text\"");
    return args.Finish(wait);
}

ParseResult ParseDrag(const json& object) {
    Arguments args(object);
    // Braces evaluate their initializers from left to right, so with several bad members the error
    // reported is the first in this order: path, dx, dy.
    DragCommand drag{args.Text("path"), args.Number("dx", 0.0, MaxDragDistance),
                     args.Number("dy", 0.0, MaxDragDistance)};
    return args.Finish(drag);
}

ParseResult ParseWheel(const json& object) {
    Arguments args(object);
    // Unlike a drag's dx and dy, which default to 0, the wheel's dy must be given.
    WheelCommand wheel{args.Text("path"), args.Number("dy", std::nullopt, MaxWheelSteps)};
    return args.Finish(wheel);
}

ParseResult ParseType(const json& object) {
    Arguments args(object);
    TypeCommand type{args.Text("path"), args.Text("text")};
    args.Require(type.text.size() <= MaxTypedBytes, "\"text\" is too long");
    return args.Finish(type);
}

ParseResult ParseKey(const json& object) {
    Arguments args(object);
    const std::string name = args.Text("key");
    const auto key = KeyNamed(name);
    args.Require(key.has_value(), "unknown key");
    // Back only fills the slot for an unknown name; the error recorded above makes Finish drop it.
    return args.Finish(KeyCommand{key.value_or(Engine::Key::Back)});
}

ParseResult ParseScreenshot(const json& object) {
    Arguments args(object);
    ScreenshotCommand screenshot{args.Text("file")};
    args.Require(!screenshot.file.empty(), "\"file\" must not be empty");
    return args.Finish(screenshot);
}

ParseResult ParseScript(const json& object) {
    Arguments args(object);
    // Copies the whole object, "cmd" and "service" included, since only the scripted service knows
    // its other members.
    ScriptCommand script{args.Text("service"), object};
    return args.Finish(std::move(script));
}

using Parser = std::function<ParseResult(const json&)>;

// Built once, on the first call. A new command needs an entry here, an alternative in
// AutomationCommand and a branch in AutomationDriver::Execute.
const std::map<std::string, Parser, std::less<>>& Parsers() {
    static const std::map<std::string, Parser, std::less<>> parsers{
        {"step",
         [](const json& o) {
             Arguments args(o);
             return args.Finish(StepCommand{args.Integer("frames", 1, MaxStepFrames)});
         }},
        {"advance",
         [](const json& o) {
             Arguments args(o);
             return args.Finish(AdvanceCommand{args.Seconds("seconds", std::nullopt)});
         }},
        {"run",
         [](const json& o) {
             Arguments args(o);
             return args.Finish(RunCommand{args.Seconds("seconds", std::nullopt)});
         }},
        {"wait", ParseWait},
        {"tree", [](const json&) -> ParseResult { return TreeCommand{}; }},
        {"tap",
         [](const json& o) {
             Arguments args(o);
             return args.Finish(TapCommand{args.Text("path")});
         }},
        {"drag", ParseDrag},
        {"wheel", ParseWheel},
        {"type", ParseType},
        {"key", ParseKey},
        {"pause",
         [](const json& o) {
             Arguments args(o);
             return args.Finish(PauseCommand{args.Boolean("on")});
         }},
        {"screenshot", ParseScreenshot},
        {"prefs", [](const json&) -> ParseResult { return PrefsCommand{}; }},
        {"events", [](const json&) -> ParseResult { return EventsCommand{}; }},
        {"platform", [](const json&) -> ParseResult { return PlatformCommand{}; }},
        {"script", ParseScript},
        {"quit", [](const json&) -> ParseResult { return QuitCommand{}; }},
    };
    return parsers;
}

}  // namespace

std::variant<AutomationCommand, AutomationError> ParseAutomationCommand(std::string_view line) {
    if (line.size() > MaxLineBytes) return AutomationError{"line is too long"};
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before anything else is asked of it.
    const json object = json::parse(line, nullptr, false);
    if (object.is_discarded()) return AutomationError{"malformed JSON"};
    if (!object.is_object()) return AutomationError{"a command is a JSON object"};
    const auto cmd = object.find("cmd");
    if (cmd == object.end() || !cmd->is_string()) return AutomationError{"missing \"cmd\""};
    // Refers to the string inside object, which lives until this function returns.
    const auto& name = cmd->get_ref<const std::string&>();
    const auto parser = Parsers().find(name);
    if (parser == Parsers().end()) return AutomationError{"unknown cmd \"" + name + "\""};
    return parser->second(object);
}

}  // namespace Zorvik::App
