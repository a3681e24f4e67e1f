/*
 * Turns the command line into ServerOptions. A table maps each flag that takes a value to a
 * setter, which parses the text, stores the result and reports whether it was acceptable.
 * ParseServerOptions walks the arguments, finds the setter and stops at the first problem; a
 * failed parse returns no options at all, so a setter may store a value before refusing it. A flag
 * given twice keeps its last value.
 */
#include "ServerOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

namespace Zorvik::Server {

namespace {

// The whole text must be the number: "80x", " 80", "+80" and an empty text all fail. A number too
// big for T fails as well, so 70000 is no valid port.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    const auto value = ParseNumber<double>(text);
    // from_chars also reads "inf" and "nan" as doubles. The finite check is needed for nan, which
    // would slip through both comparisons because they are false for it.
    if (!value || !std::isfinite(*value) || *value < 0 || *value > 86'400) return std::nullopt;
    return value;
}

using Setter = std::function<bool(ServerOptions&, std::string_view)>;

// Built on the first call and kept. std::less<> lets find take a string_view without making a
// std::string. To add a flag, add an entry here, a field in ServerOptions and a line in
// ServerUsage.
const std::map<std::string, Setter, std::less<>>& ValueFlags() {
    static const std::map<std::string, Setter, std::less<>> flags = {
        {"--port",
         [](ServerOptions& o, std::string_view v) {
             const auto port = ParseNumber<std::uint16_t>(v);
             if (port) o.port = *port;
             return port.has_value();
         }},
        {"--seed",
         [](ServerOptions& o, std::string_view v) {
             // A failed parse leaves the seed unset, but the refusal then drops these options
             // anyway.
             o.seed = ParseNumber<std::uint64_t>(v);
             return o.seed.has_value();
         }},
        {"--turn-time",
         [](ServerOptions& o, std::string_view v) {
             const auto s = ParseNumber<int>(v);
             // The range is tested for the store and again for the result, so both tests must
             // change together. The same holds for the other ranged flags.
             if (s && *s >= 1 && *s <= 3600) o.turnTimeSeconds = *s;
             return s && *s >= 1 && *s <= 3600;
         }},
        {"--match-time",
         [](ServerOptions& o, std::string_view v) {
             const auto s = ParseNumber<int>(v);
             if (s && *s >= 1 && *s <= 86'400) o.matchTimeSeconds = *s;
             return s && *s >= 1 && *s <= 86'400;
         }},
        {"--bot-delay",
         [](ServerOptions& o, std::string_view v) {
             const auto s = ParseSeconds(v);
             if (s) o.botDelaySeconds = *s;
             return s.has_value();
         }},
        {"--fill-with-bots",
         [](ServerOptions& o, std::string_view v) {
             // Zero is a valid delay and differs from leaving the flag out, which keeps the
             // optional empty.
             o.fillWithBotsSeconds = ParseSeconds(v);
             return o.fillWithBotsSeconds.has_value();
         }},
        {"--admin-token",
         [](ServerOptions& o, std::string_view v) {
             o.adminToken = std::string(v);
             // The minimum length also refuses an empty token, which in ServerOptions means that a
             // random one is drawn.
             return v.size() >= 8;
         }},
        {"--registration-time",
         [](ServerOptions& o, std::string_view v) {
             const auto s = ParseNumber<int>(v);
             if (s && *s >= 1 && *s <= 86'400) o.registrationSeconds = *s;
             return s && *s >= 1 && *s <= 86'400;
         }},
        {"--state",
         [](ServerOptions& o, std::string_view v) {
             o.stateFile = std::string(v);
             // An empty name is refused because an empty stateFile means that nothing is saved.
             return !v.empty();
         }},
        {"--max-sockets-per-user",
         [](ServerOptions& o, std::string_view v) {
             const auto n = ParseNumber<int>(v);
             if (n && *n >= 1 && *n <= 1000) o.maxSocketsPerUser = *n;
             return n && *n >= 1 && *n <= 1000;
         }},
        {"--socket-idle-time",
         [](ServerOptions& o, std::string_view v) {
             const auto s = ParseSeconds(v);
             // Rounded rather than cut off: 1.005 * 1000 is slightly below 1005 in a double, and
             // llround still gives 1005 ms. The lower limit of 0.1 makes the shortest idle time
             // 100 ms.
             if (s && *s >= 0.1) o.socketIdleTime = std::chrono::milliseconds(std::llround(*s * 1000));
             return s && *s >= 0.1;
         }},
        {"--google-client-id",
         [](ServerOptions& o, std::string_view v) {
             o.googleClientId = std::string(v);
             return !v.empty();
         }},
        {"--google-key",
         [](ServerOptions& o, std::string_view v) {
             o.googleSigningKey = std::string(v);
             return v.size() >= 16;
         }},
    };
    return flags;
}

}  // namespace

// Accepts both "--port 80" and "--port=80". Help ends the parse at once, but an error in an
// earlier argument is returned first.
OptionsParse ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") return {std::nullopt, {}, true};
        // Compared before the split at '=', and absent from the table, so "--allow-debug-dice=1"
        // is an unknown option.
        if (arg == "--allow-debug-dice") {
            options.allowDebugDice = true;
            continue;
        }
        std::string_view value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--state=a=b" gives the value "a=b".
        if (const auto equals = arg.find('='); equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        const auto flag = ValueFlags().find(arg);
        if (flag == ValueFlags().end()) return {std::nullopt, "unknown option " + std::string(arg), false};
        // A separate value is the next argument, whatever it looks like: "--port --help" is a bad
        // value for --port, not a call for help. "--port=" counts as having a value, an empty one,
        // which its setter refuses.
        if (!inlineValue) {
            if (i + 1 >= args.size()) return {std::nullopt, std::string(arg) + " needs a value", false};
            value = args[++i];
        }
        if (!flag->second(options, value)) {
            return {std::nullopt, "bad value for " + std::string(arg) + ": " + std::string(value), false};
        }
    }
    return {options, {}, false};
}

// The defaults are written out as text, so a change to one in ServerOptions must be repeated here;
// the 300 seconds of idle time, for example, are the five minutes set there.
std::string ServerUsage() {
    return "usage: ludo-server [options]\n"
           "  --port N               listen on 127.0.0.1:N (0 picks a free port; default 8080)\n"
           "  --seed N               seed of dice and bots (default: random)\n"
           "  --turn-time S          seconds per turn (default 15)\n"
           "  --match-time S         seconds per match (default 480)\n"
           "  --bot-delay S          seconds a bot waits before it acts (default 1)\n"
           "  --fill-with-bots S     fill empty seats with bots S seconds after registration closes\n"
           "  --registration-time S  length of every registration window\n"
           "  --state FILE           keep accounts, sign-ins and balances in FILE across restarts\n"
           "  --max-sockets-per-user N  open sockets per user; a new one closes the oldest (default 4)\n"
           "  --socket-idle-time S   close a socket silent for S seconds, pinging it after S/2 (default "
           "300)\n"
           "  --admin-token T        admin token (default: random, printed at start)\n"
           "  --allow-debug-dice     honour the client's chosen dice value\n"
           "  --google-client-id ID  audience that Google id tokens must name\n"
           "  --google-key K         key that signs development Google id tokens (16 characters or more)\n";
}

}  // namespace Zorvik::Server
