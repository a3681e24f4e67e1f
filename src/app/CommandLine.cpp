/*
 * Turns the program's arguments into a filled set of options or a single error text. Parsing walks
 * the arguments once from left to right, handling plain switches on the spot and passing each flag
 * with a value through one shared checker, so both spellings of a flag obey the same rules. The
 * first error ends the walk. Defaults are filled in only after the walk succeeds, and the
 * environment is read through a lookup the caller passes in.
 */
#include "app/CommandLine.h"

#include <cstdlib>

namespace Zorvik::App {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::string> CheckUrl(std::string_view flag, std::string_view url,
                                    std::initializer_list<std::string_view> schemes) {
    for (const std::string_view scheme : schemes)
        if (StartsWith(url, scheme) && url.size() > scheme.size()) return std::nullopt;
    std::string expected;
    for (const std::string_view scheme : schemes)
        expected += (expected.empty() ? "" : " or ") + std::string(scheme);
    return std::string(flag) + " needs an address starting with " + expected;
}

// Applies one flag that takes a value; returns an error text or nullopt.
std::optional<std::string> ApplyValue(CommandLineOptions& options, std::string_view flag,
                                      std::string_view value) {
    if (value.empty()) return std::string(flag) + " needs a value";
    if (flag == "--server") {
        options.serverUrl = value;
        return CheckUrl(flag, value, {"http://", "https://"});
    }
    if (flag == "--socket") {
        options.socketUrl = value;
        return CheckUrl(flag, value, {"ws://", "wss://"});
    }
    if (flag == "--data-dir") {
        options.dataDir = value;
        return std::nullopt;
    }
    if (flag == "--language") {
        if (value != "english" && value != "hindi") return "--language is english or hindi";
        options.language = value;
        return std::nullopt;
    }
    if (flag == "--settings") {
        options.settingsFile = value;
        return std::nullopt;
    }
    if (flag == "--assets") {
        options.assetsDir = value;
        return std::nullopt;
    }
    return "unknown option " + std::string(flag);
}

// This list and the branches of ApplyValue must name the same flags: one missing here is refused
// before ApplyValue is called, and one missing there ends in its "unknown option" text.
bool TakesValue(std::string_view flag) {
    for (const std::string_view f :
         {"--server", "--socket", "--data-dir", "--language", "--settings", "--assets"})
        if (flag == f) return true;
    return false;
}

void ApplyDefaults(CommandLineOptions& options, const EnvironmentLookup& environment) {
    if (options.dataDir.empty()) {
        // value_or replaces only an unset HOME, which puts the data under the working directory.
        const auto home = environment("HOME");
        options.dataDir = std::filesystem::path(home.value_or(".")) / ".local" / "share" / "ludo";
    }
    if (options.assetsDir.empty()) options.assetsDir = AssetsFolder(environment);
}

}  // namespace

std::filesystem::path AssetsFolder(const EnvironmentLookup& environment) {
    const auto assets = environment("LUDO_ASSETS");
#ifdef LUDO_SOURCE_ASSETS
    // A variable that is set but empty counts as unset here.
    return assets && !assets->empty() ? std::filesystem::path(*assets)
                                      : std::filesystem::path(LUDO_SOURCE_ASSETS);
#else
    return assets.value_or("assets");
#endif
}

std::variant<CommandLineOptions, CommandLineError> ParseCommandLine(std::span<const std::string_view> args,
                                                                    const EnvironmentLookup& environment) {
    CommandLineOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (const auto equals = arg.find('=');
                   StartsWith(arg, "--") && equals != std::string_view::npos) {
            // Splits at the first equals sign, so "--data-dir=a=b" gives the value "a=b". A switch
            // written with a value, such as "--headless=1", is refused as an unknown option.
            const auto flag = arg.substr(0, equals);
            if (!TakesValue(flag)) return CommandLineError{"unknown option " + std::string(flag)};
            if (auto error = ApplyValue(options, flag, arg.substr(equals + 1)))
                return CommandLineError{*error};
        } else if (TakesValue(arg)) {
            if (i + 1 == args.size()) return CommandLineError{std::string(arg) + " needs a value"};
            // Takes the next argument whatever it looks like, so "--data-dir --headless" names a
            // folder "--headless" and sets no switch. A flag given twice keeps its last value.
            if (auto error = ApplyValue(options, arg, args[++i])) return CommandLineError{*error};
        } else {
            return CommandLineError{"unknown option " + std::string(arg)};
        }
    }
    ApplyDefaults(options, environment);
    return options;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied at once, since a later change of the environment may invalidate the pointer getenv
    // returned.
    return std::string(value);
}

std::string Usage() {
    return "Usage: ludo [options]\n"
           "  --headless         run without a window (also when no display is available)\n"
           "  --automation       read JSON commands on standard input, answer on standard output\n"
           "  --server URL       REST base address (http:// or https://)\n"
           "  --socket URL       WebSocket address (ws:// or wss://)\n"
           "  --data-dir DIR     where preferences and caches live (default ~/.local/share/ludo)\n"
           "  --language LANG    english or hindi\n"
           "  --settings FILE    deployment settings overriding the built-in ones\n"
           "  --assets DIR       the assets folder (default $LUDO_ASSETS, else the source tree's)\n"
           "  --help             show this text\n";
}

}  // namespace Zorvik::App
