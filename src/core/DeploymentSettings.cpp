/*
 * Builds the settings in layers: the defaults, the deployment file, an optional second file, then
 * the address overrides. LoadSettings drives this, with ApplyFile parsing each file and the
 * from_json functions writing it over what earlier layers left. Check runs once on the finished
 * result, and the first failure at any step ends the load with an error. Loading registers
 * nothing: Current returns the loaded settings only after the caller passes them to SetCurrent.
 */
#include "core/DeploymentSettings.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/JsonFields.h"

namespace Zorvik::Core {

// ReadValue calls this for the "server" member with a copy of the present ServerSettings, so an
// address the JSON leaves out survives from the layer before.
void from_json(const nlohmann::json& json, ServerSettings& server) {
    ReadStrictField(json, "apiUrl", server.apiUrl);
    ReadStrictField(json, "socketUrl", server.socketUrl);
    ReadStrictField(json, "applicationKey", server.applicationKey);
    ReadStrictField(json, "nodeUrl", server.nodeUrl);
}

void from_json(const nlohmann::json& json, EndPointLogsToggle& toggle) {
    // Flags take true or false, or a number, where 0 means off; text such as "true" is refused.
    ReadStrictField(json, "editorLogs", toggle.editorLogs);
    ReadStrictField(json, "nonEditorLogs", toggle.nonEditorLogs);
}

void from_json(const nlohmann::json& json, LogsSettings& logs) {
    ReadStrictField(json, "testEndpoint", logs.testEndpoint);
    ReadStrictField(json, "productionEndpoint", logs.productionEndpoint);
}

void from_json(const nlohmann::json& json, AdUnitPlatformIds& ids) {
    ReadStrictField(json, "androidAdUnitId", ids.androidAdUnitId);
    ReadStrictField(json, "iosAdUnitId", ids.iosAdUnitId);
}

// The nesting merges too: {"productionEndPoint": {"iosAdUnitId": "x"}} changes that one id and
// leaves the other three.
void from_json(const nlohmann::json& json, AdUnitId& unit) {
    ReadStrictField(json, "testEndPoint", unit.testEndPoint);
    ReadStrictField(json, "productionEndPoint", unit.productionEndPoint);
}

void from_json(const nlohmann::json& json, AdsData& ads) {
    ReadStrictField(json, "enableAdMob", ads.enableAdMob);
    ReadStrictField(json, "appId", ads.appId);
    ReadStrictField(json, "bannerAds", ads.bannerAds);
    ReadStrictField(json, "interstitialAds", ads.interstitialAds);
    ReadStrictField(json, "rewardAds", ads.rewardAds);
    ReadStrictField(json, "gameId", ads.gameId);
    ReadStrictField(json, "testMode", ads.testMode);
}

void from_json(const nlohmann::json& json, DeploymentLinks& links) {
    ReadStrictField(json, "websiteUrl", links.websiteUrl);
    ReadStrictField(json, "playStoreUrl", links.playStoreUrl);
    ReadStrictField(json, "appStoreUrl", links.appStoreUrl);
    ReadStrictField(json, "dynamicLinkPrefix", links.dynamicLinkPrefix);
    ReadStrictField(json, "supportEmail", links.supportEmail);
    ReadStrictField(json, "supportPhone", links.supportPhone);
}

// Members read into the settings in place, so each file overrides only what it names.
void from_json(const nlohmann::json& json, DeploymentSettings& settings) {
    ReadStrictField(json, "server", settings.server);
    ReadStrictField(json, "pingAddress", settings.pingAddress);
    ReadStrictField(json, "links", settings.links);
    ReadStrictField(json, "googleWebClientId", settings.googleWebClientId);
    ReadStrictField(json, "googleClientId", settings.googleClientId);
    ReadStrictField(json, "googleSigningKey", settings.googleSigningKey);
    ReadStrictField(json, "logsSettings", settings.logsSettings);
    ReadStrictField(json, "ads", settings.ads);
    ReadStrictField(json, "smartlookProjectKey", settings.smartlookProjectKey);
    ReadStrictField(json, "prefsCipherKey", settings.prefsCipherKey);
    ReadStrictField(json, "offline", settings.offline);
    ReadStrictField(json, "caBundlePath", settings.caBundlePath);
}

namespace {

// Not owned: the registered object must outlive its use through Current. Null selects the
// defaults.
DeploymentSettings* currentSettings = nullptr;

// Returns nullopt on success. On failure the settings may be half overwritten, since members are
// read straight into them, so the caller must drop them.
std::optional<SettingsError> ApplyFile(const std::filesystem::path& file, DeploymentSettings& settings) {
    std::ifstream in(file);
    if (!in) return SettingsError{"cannot read the settings file " + file.string()};
    // With exceptions switched off, malformed text comes back as a discarded value.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return SettingsError{"the settings file " + file.string() + " is not a JSON object"};
    try {
        from_json(json, settings);
    } catch (const RecordError& error) {
        return SettingsError{file.string() + ": " + error.what()};
    }
    return std::nullopt;
}

bool IsAddress(std::string_view url, std::initializer_list<std::string_view> schemes) {
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    for (const std::string_view scheme : schemes)
        if (url.starts_with(scheme) && url.size() > scheme.size()) return true;
    return false;
}

std::optional<SettingsError> CheckAddress(std::string_view name, std::string_view url,
                                          std::initializer_list<std::string_view> schemes) {
    if (IsAddress(url, schemes)) return std::nullopt;
    std::string expected;
    for (const std::string_view scheme : schemes)
        expected += (expected.empty() ? "" : " or ") + std::string(scheme);
    return SettingsError{"the setting " + std::string(name) + " needs an address starting with " + expected};
}

std::optional<SettingsError> Check(const DeploymentSettings& settings) {
    const std::initializer_list<std::string_view> web = {"http://", "https://"};
    if (auto error = CheckAddress("apiUrl", settings.server.apiUrl, web)) return error;
    if (auto error = CheckAddress("socketUrl", settings.server.socketUrl, {"ws://", "wss://"})) return error;
    if (auto error = CheckAddress("pingAddress", settings.pingAddress, web)) return error;
    // Links may be empty, unlike the three addresses above; one that is filled in must be a web
    // address.
    for (const auto& [name, url] :
         {std::pair<std::string_view, const std::string&>{"websiteUrl", settings.links.websiteUrl},
          {"playStoreUrl", settings.links.playStoreUrl},
          {"appStoreUrl", settings.links.appStoreUrl},
          {"dynamicLinkPrefix", settings.links.dynamicLinkPrefix}})
        if (!url.empty())
            if (auto error = CheckAddress(name, url, web)) return error;
    // The error_code overload returns false for a path it cannot examine, where the other one
    // would throw.
    std::error_code ignored;
    if (!settings.caBundlePath.empty() && !std::filesystem::is_regular_file(settings.caBundlePath, ignored))
        return SettingsError{"the setting caBundlePath names no readable file: " + settings.caBundlePath};
    return std::nullopt;
}

// "scheme://host:port/" of an address: the server's own front page.
std::string Origin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t path = url.find('/', scheme + 3);
    return (path == std::string::npos ? url : url.substr(0, path)) + "/";
}

}  // namespace

const DeploymentSettings& DeploymentSettings::Current() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const DeploymentSettings defaults;
    return currentSettings ? *currentSettings : defaults;
}

void DeploymentSettings::SetCurrent(DeploymentSettings* settings) { currentSettings = settings; }

std::variant<DeploymentSettings, SettingsError> LoadSettings(const SettingsSources& sources) {
    DeploymentSettings settings;
    if (auto error = ApplyFile(sources.deploymentFile, settings)) return *error;
    if (!sources.settingsFile.empty())
        if (auto error = ApplyFile(sources.settingsFile, settings)) return *error;
    if (!sources.serverUrl.empty()) {
        settings.server.apiUrl = sources.serverUrl;
        // Measuring the connection to the server actually in use.
        settings.pingAddress = Origin(sources.serverUrl);
    }
    // Not derived from serverUrl: overriding the server alone leaves the socket address as the
    // files set it.
    if (!sources.socketUrl.empty()) settings.server.socketUrl = sources.socketUrl;
    // Checked only after every layer is in, so a bad apiUrl in a file does no harm when serverUrl
    // replaces it.
    if (auto error = Check(settings)) return *error;
    // Method paths are appended to the base address as they stand.
    if (!settings.server.apiUrl.ends_with('/')) settings.server.apiUrl += '/';
    return settings;
}

}  // namespace Zorvik::Core
