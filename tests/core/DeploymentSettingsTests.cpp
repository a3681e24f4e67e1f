/*
 * Checks how LoadSettings builds one DeploymentSettings from layered sources: the deployment file,
 * then an optional settings file, then separately given server and socket addresses, where the
 * later source wins. The result holds either the settings or a SettingsError, so the success tests
 * unwrap it through Loaded and the failure tests read the message. Settings files are written to a
 * temporary folder made anew for each test. The last test covers the registered settings that
 * Current hands out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "core/DeploymentSettings.h"
#include "engine/Resources.h"

namespace Zorvik::Core {
namespace {

namespace fs = std::filesystem;

class DeploymentSettingsTest : public testing::Test {
protected:
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable string, and root_
    // can take the path only afterwards.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvik-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    // The error_code overload reports a failed removal through ec and does not throw for it, so a
    // cleanup problem does not fail the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The unnamed stream closes at the end of its statement, so the content is flushed to disk
    // before the path is returned.
    fs::path Write(const std::string& name, const std::string& content) const {
        const fs::path file = root_ / name;
        std::ofstream(file) << content;
        return file;
    }

    // Names the deployment file alone; the empty members mean that nothing overrides it. Tests
    // copy this and fill in the source they are about.
    static SettingsSources Shipped() {
        return {App::AssetsFolder(App::ProcessEnvironment) / "settings" / "deployment.json", {}, {}, {}};
    }

    // An error is recorded as a failure and defaults are returned, so the caller can run on. The
    // recorded failure matters where the caller compares with the defaults, since that comparison
    // alone would pass.
    static DeploymentSettings Loaded(const SettingsSources& sources) {
        auto loaded = LoadSettings(sources);
        if (auto* error = std::get_if<SettingsError>(&loaded)) ADD_FAILURE() << error->message;
        return std::get_if<DeploymentSettings>(&loaded) ? std::get<DeploymentSettings>(loaded)
                                                        : DeploymentSettings{};
    }

    fs::path root_;
};

TEST_F(DeploymentSettingsTest, TheShippedFileHoldsTheBuiltInDefaultsOnLoopback) {
    const DeploymentSettings settings = Loaded(Shipped());
    // Ties the shipped file to the defaults in the code: changing a value in just one of the two
    // fails here.
    EXPECT_EQ(settings, DeploymentSettings{});
    for (const std::string& address : {settings.server.GetRestBaseUrl(), settings.server.GetSocketBaseUrl(),
                                       settings.pingAddress, settings.links.websiteUrl})
        EXPECT_NE(address.find("://127.0.0.1:8080"), std::string::npos) << address;
    EXPECT_EQ(settings.server.GetRestBaseUrl(), "http://127.0.0.1:8080/api/");
    EXPECT_EQ(settings.server.GetSocketBaseUrl(), "ws://127.0.0.1:8080/ws");
    EXPECT_TRUE(settings.prefsCipherKey.empty());
}

TEST_F(DeploymentSettingsTest, ASettingsFileOverridesWhatItNamesAndTheCommandLineWins) {
    SettingsSources sources = Shipped();
    sources.settingsFile = Write("local.json", R"({
        "server": {"apiUrl": "http://127.0.0.1:9000/api", "nodeUrl": null},
        "links": {"supportEmail": null, "supportPhone": "+91 00000 00000"},
        "logsSettings": {"productionEndpoint": {"nonEditorLogs": false}},
        "ads": {"bannerAds": {"productionEndPoint": {"androidAdUnitId": "banner-1"}}},
        "prefsCipherKey": "0123456789abcdef",
        "offline": true,
        "somethingElse": 1
    })");
    // Starting from the defaults makes the comparison cover unnamed members too. The null nodeUrl
    // and supportEmail keep their defaults, somethingElse is ignored, and apiUrl gains the closing
    // slash it lacked in the file.
    DeploymentSettings expected;
    expected.server.apiUrl = "http://127.0.0.1:9000/api/";
    expected.links.supportPhone = "+91 00000 00000";
    expected.logsSettings.productionEndpoint.nonEditorLogs = false;
    expected.ads.bannerAds.productionEndPoint.androidAdUnitId = "banner-1";
    expected.prefsCipherKey = "0123456789abcdef";
    expected.offline = true;
    EXPECT_EQ(Loaded(sources), expected);

    // The settings file stays in sources, so these addresses have to beat the apiUrl it names,
    // while its offline flag must survive.
    sources.serverUrl = "https://127.0.0.1:9443/v2/";
    sources.socketUrl = "wss://127.0.0.1:9443/socket";
    const DeploymentSettings overridden = Loaded(sources);
    EXPECT_EQ(overridden.server.GetRestBaseUrl(), "https://127.0.0.1:9443/v2/");
    EXPECT_EQ(overridden.server.GetSocketBaseUrl(), "wss://127.0.0.1:9443/socket");
    EXPECT_EQ(overridden.pingAddress, "https://127.0.0.1:9443/");
    EXPECT_TRUE(overridden.offline);
}

TEST_F(DeploymentSettingsTest, BadSettingsAreAnErrorNamingTheCause) {
    struct Case {
        std::string file;  // empty: no --settings file
        std::string serverUrl;
        std::string socketUrl;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {"{not json", "", "", "bad.json is not a JSON object"},
        {"[1, 2]", "", "", "bad.json is not a JSON object"},
        {R"({"offline": "yes"})", "", "", "bad.json: member \"offline\" is not a flag"},
        {R"({"server": {"apiUrl": 8080}})", "", "", "bad.json: member \"apiUrl\" is not a text"},
        {R"({"server": "http://127.0.0.1/"})", "", "", "bad.json: member \"server\" is not an object"},
        {R"({"server": {"apiUrl": "ftp://127.0.0.1/api/"}})", "", "",
         "apiUrl needs an address starting with http://"},
        {R"({"server": {"socketUrl": "http://127.0.0.1/ws"}})", "", "",
         "socketUrl needs an address starting with ws://"},
        {R"({"pingAddress": "http://127.0.0.1/a b"})", "", "", "pingAddress"},
        {R"x({"links": {"websiteUrl": "javascript:alert(1)"}})x", "", "", "websiteUrl"},
        {"", "127.0.0.1:8080", "", "apiUrl"},
        {"", "", "ws://", "socketUrl"},
        {R"({"caBundlePath": "/nonexistent/roots.pem"})", "", "", "caBundlePath names no readable file"},
    };
    for (const Case& c : cases) {
        SettingsSources sources = Shipped();
        if (!c.file.empty()) sources.settingsFile = Write("bad.json", c.file);
        sources.serverUrl = c.serverUrl;
        sources.socketUrl = c.socketUrl;
        const auto loaded = LoadSettings(sources);
        // Stops the test on a wrong result, because std::get below would throw if the settings had
        // loaded.
        ASSERT_TRUE(std::holds_alternative<SettingsError>(loaded)) << c.mentions;
        const std::string& message = std::get<SettingsError>(loaded).message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

TEST_F(DeploymentSettingsTest, AMissingFileIsAnError) {
    // First the deployment file is missing, then the settings file on top of a good deployment
    // file; both must give the same message with the full path.
    for (const SettingsSources& sources :
         {SettingsSources{root_ / "absent.json", {}, {}, {}},
          SettingsSources{Shipped().deploymentFile, root_ / "absent.json", {}, {}}}) {
        const auto loaded = LoadSettings(sources);
        ASSERT_TRUE(std::holds_alternative<SettingsError>(loaded));
        EXPECT_EQ(std::get<SettingsError>(loaded).message,
                  "cannot read the settings file " + (root_ / "absent.json").string());
    }
}

TEST_F(DeploymentSettingsTest, CurrentIsTheRegisteredSettingsOrTheDefaults) {
    EXPECT_EQ(DeploymentSettings::Current(), DeploymentSettings{});
    DeploymentSettings mine;
    mine.pingAddress = "http://127.0.0.1:1/";
    DeploymentSettings::SetCurrent(&mine);
    EXPECT_EQ(DeploymentSettings::Current().pingAddress, "http://127.0.0.1:1/");
    // Cleared before mine goes out of scope; later tests also count on nothing being registered,
    // as the first check here does.
    DeploymentSettings::SetCurrent(nullptr);
    EXPECT_EQ(DeploymentSettings::Current(), DeploymentSettings{});
}

}  // namespace
}  // namespace Zorvik::Core
