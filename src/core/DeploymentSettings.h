#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "core/ServerSettings.h"

namespace Zorvik::Core {

struct EndPointLogsToggle {
    bool editorLogs = true;
    bool nonEditorLogs = true;

    bool operator==(const EndPointLogsToggle&) const = default;
};

// The log switches; start-up switches the log by productionEndpoint.nonEditorLogs in every build.
struct LogsSettings {
    EndPointLogsToggle testEndpoint;
    EndPointLogsToggle productionEndpoint;

    bool operator==(const LogsSettings&) const = default;
};

struct AdUnitPlatformIds {
    std::string androidAdUnitId;
    std::string iosAdUnitId;

    bool operator==(const AdUnitPlatformIds&) const = default;
};

struct AdUnitId {
    AdUnitPlatformIds testEndPoint;
    AdUnitPlatformIds productionEndPoint;

    bool operator==(const AdUnitId&) const = default;
};

// One id on every platform and endpoint, as the sandbox ad network takes it.
inline AdUnitId SandboxAdUnit(const std::string& id) { return {{id, id}, {id, id}}; }

struct AdsData {
    bool enableAdMob = false;
    AdUnitId appId = SandboxAdUnit("sandbox-app");
    AdUnitId bannerAds = SandboxAdUnit("sandbox-banner");
    AdUnitId interstitialAds = SandboxAdUnit("sandbox-interstitial");
    AdUnitId rewardAds = SandboxAdUnit("sandbox-reward");
    // The ad network's game id: 7 digits.
    std::string gameId = "0000000";
    bool testMode = true;

    bool operator==(const AdsData&) const = default;
};

struct DeploymentLinks {
    // The product website; the privacy and terms pages are paths below it.
    std::string websiteUrl = "http://127.0.0.1:8080";
    std::string playStoreUrl = "http://127.0.0.1:8080/store/android";
    std::string appStoreUrl = "http://127.0.0.1:8080/store/ios";
    std::string dynamicLinkPrefix = "http://127.0.0.1:8080/invite";
    std::string supportEmail = "support@localhost";
    std::string supportPhone;

    bool operator==(const DeploymentLinks&) const = default;
};

// What one deployment chooses: addresses, links, log switches, ids of outside services. Read from
// assets/settings/deployment.json, then an optional --settings file, then --server and --socket.
// The defaults here are those of the shipped file and point at the local stand-in server.
struct DeploymentSettings {
    ServerSettings server;
    // Fetched to measure the connection; any small, always-reachable page serves.
    std::string pingAddress = "http://127.0.0.1:8080/";
    DeploymentLinks links;
    // The Google sign-in web client id.
    std::string googleWebClientId;
    // The audience and HS256 key of the development Google id tokens the local server accepts.
    std::string googleClientId = "ludo-local-client";
    std::string googleSigningKey = "ludo-local-google-signing-key";
    LogsSettings logsSettings;
    AdsData ads;
    std::string smartlookProjectKey;
    // 16 hex digits; empty: a key generated for the installation (LUDO_PREFS_KEY wins over both).
    std::string prefsCipherKey;
    // Keeps the game offline.
    bool offline = false;
    // PEM bundle that verifies the servers' certificates; empty: the system's.
    std::string caBundlePath;

    bool operator==(const DeploymentSettings&) const = default;

    // The settings the app registered, or the defaults.
    static const DeploymentSettings& Current();
    static void SetCurrent(DeploymentSettings* settings);
};

struct SettingsSources {
    std::filesystem::path deploymentFile;  // required
    std::filesystem::path settingsFile;    // empty: none
    std::string serverUrl;                 // empty: the setting
    std::string socketUrl;                 // empty: the setting
};

struct SettingsError {
    std::string message;
};

// A file that is missing or not JSON, a member of the wrong kind or an address of the wrong scheme
// is an error naming the file and member. Members a file leaves out or sets to null keep the value
// before it.
std::variant<DeploymentSettings, SettingsError> LoadSettings(const SettingsSources& sources);

}  // namespace Zorvik::Core
