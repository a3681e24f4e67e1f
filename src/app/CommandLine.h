#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Zorvik::App {

struct CommandLineOptions {
    bool headless = false;
    bool automation = false;
    bool help = false;
    std::string serverUrl;  // empty: the deployment setting
    std::string socketUrl;  // empty: the deployment setting
    std::filesystem::path dataDir;
    // Empty when not given: the stored choice then stands.
    std::string language;
    std::filesystem::path settingsFile;  // empty: none
    std::filesystem::path assetsDir;
};

struct CommandLineError {
    std::string message;
};

// Looks up an environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// args excludes the program name. Defaults: data in ~/.local/share/ludo, assets from LUDO_ASSETS or
// the source tree.
std::variant<CommandLineOptions, CommandLineError> ParseCommandLine(std::span<const std::string_view> args,
                                                                    const EnvironmentLookup& environment);
std::optional<std::string> ProcessEnvironment(const char* name);
// LUDO_ASSETS when it is set and not empty, else the source tree's assets.
std::filesystem::path AssetsFolder(const EnvironmentLookup& environment);
std::string Usage();

}  // namespace Zorvik::App
