#include "core/DeploymentSettings.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/JsonFields.h"

namespace Zorvik::Networking {

void from_json(const nlohmann::json& json, ServerSettings& server) {
    using Common::ReadField;
    ReadField(json, "apiUrl", server.m_apiUrl);
    ReadField(json, "socketUrl", server.socketUrl);
    ReadField(json, "applicationKey", server.applicationKey);
    ReadField(json, "nodeUrl", server.nodeUrl);
}

}  // namespace Zorvik::Networking

namespace Zorvik::Config {

using Common::ReadField;

void from_json(const nlohmann::json& json, EndPointLogsToggle& toggle) {
    ReadField(json, "editorLogs", toggle.editorLogs);
    ReadField(json, "nonEditorLogs", toggle.nonEditorLogs);
}

void from_json(const nlohmann::json& json, LogsSettings& logs) {
    ReadField(json, "testEndpoint", logs.testEndpoint);
    ReadField(json, "productionEndpoint", logs.productionEndpoint);
}

void from_json(const nlohmann::json& json, AdUnitPlatformIds& ids) {
    ReadField(json, "androidAdUnitId", ids.androidAdUnitId);
    ReadField(json, "iosAdUnitId", ids.iosAdUnitId);
}

void from_json(const nlohmann::json& json, AdUnitId& unit) {
    ReadField(json, "testEndPoint", unit.testEndPoint);
    ReadField(json, "productionEndPoint", unit.productionEndPoint);
}

void from_json(const nlohmann::json& json, AdsData& ads) {
    ReadField(json, "enableAdMob", ads.enableAdMob);
    ReadField(json, "appId", ads.appId);
    ReadField(json, "bannerAds", ads.bannerAds);
    ReadField(json, "interstitialAds", ads.interstitialAds);
    ReadField(json, "rewardAds", ads.rewardAds);
    ReadField(json, "gameId", ads.gameId);
    ReadField(json, "testMode", ads.testMode);
}

void from_json(const nlohmann::json& json, DeploymentLinks& links) {
    ReadField(json, "websiteUrl", links.websiteUrl);
    ReadField(json, "playStoreUrl", links.playStoreUrl);
    ReadField(json, "appStoreUrl", links.appStoreUrl);
    ReadField(json, "dynamicLinkPrefix", links.dynamicLinkPrefix);
    ReadField(json, "supportEmail", links.supportEmail);
    ReadField(json, "supportPhone", links.supportPhone);
}

// Members read into the settings in place, so each file overrides only what it names.
void from_json(const nlohmann::json& json, DeploymentSettings& settings) {
    ReadField(json, "server", settings.server);
    ReadField(json, "pingAddress", settings.pingAddress);
    ReadField(json, "links", settings.links);
    ReadField(json, "googleWebClientId", settings.googleWebClientId);
    ReadField(json, "googleClientId", settings.googleClientId);
    ReadField(json, "googleSigningKey", settings.googleSigningKey);
    ReadField(json, "logsSettings", settings.logsSettings);
    ReadField(json, "ads", settings.ads);
    ReadField(json, "smartlookProjectKey", settings.smartlookProjectKey);
    ReadField(json, "prefsCipherKey", settings.prefsCipherKey);
    ReadField(json, "offline", settings.offline);
    ReadField(json, "caBundlePath", settings.caBundlePath);
}

namespace {

DeploymentSettings* currentSettings = nullptr;

std::optional<SettingsError> ApplyFile(const std::filesystem::path& file, DeploymentSettings& settings) {
    std::ifstream in(file);
    if (!in) return SettingsError{"cannot read the settings file " + file.string()};
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return SettingsError{"the settings file " + file.string() + " is not a JSON object"};
    try {
        from_json(json, settings);
    } catch (const Common::RecordError& error) {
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
    if (auto error = CheckAddress("apiUrl", settings.server.m_apiUrl, web)) return error;
    if (auto error = CheckAddress("socketUrl", settings.server.socketUrl, {"ws://", "wss://"})) return error;
    if (auto error = CheckAddress("pingAddress", settings.pingAddress, web)) return error;
    for (const auto& [name, url] :
         {std::pair<std::string_view, const std::string&>{"websiteUrl", settings.links.websiteUrl},
          {"playStoreUrl", settings.links.playStoreUrl},
          {"appStoreUrl", settings.links.appStoreUrl},
          {"dynamicLinkPrefix", settings.links.dynamicLinkPrefix}})
        if (!url.empty())
            if (auto error = CheckAddress(name, url, web)) return error;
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
        settings.server.m_apiUrl = sources.serverUrl;
        // Measuring the connection to the server actually in use.
        settings.pingAddress = Origin(sources.serverUrl);
    }
    if (!sources.socketUrl.empty()) settings.server.socketUrl = sources.socketUrl;
    if (auto error = Check(settings)) return *error;
    // Method paths are appended to the base address as they stand.
    if (!settings.server.m_apiUrl.ends_with('/')) settings.server.m_apiUrl += '/';
    return settings;
}

}  // namespace Zorvik::Config
