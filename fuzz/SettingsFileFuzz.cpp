#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "core/DeploymentSettings.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace Zorvik;
using Core::DeploymentSettings;
using Core::SettingsError;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "SettingsFileFuzz: %s\n", what);
    std::abort();
}

// One private directory for the whole run; every input is written to the same file in it.
struct Sandbox {
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "zorvik-settings-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        log.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log);
    }
    ~Sandbox() {
        Engine::Log::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    fs::path dir;
    Engine::Log log;
};

const fs::path Shipped = fs::path(LUDO_SOURCE_ASSETS) / "settings" / "deployment.json";

// Loading gives settings whose addresses the client can use, or an error that says what is wrong.
void CheckLoad(const Core::SettingsSources& sources) {
    const auto loaded = Core::LoadSettings(sources);
    if (const auto* error = std::get_if<SettingsError>(&loaded)) {
        Require(!error->message.empty(), "a refused file gave no reason");
        return;
    }
    const DeploymentSettings& settings = std::get<DeploymentSettings>(loaded);
    Require(settings.server.apiUrl.ends_with('/'), "the API address does not end with a slash");
    Require(settings.server.socketUrl.starts_with("ws://") || settings.server.socketUrl.starts_with("wss://"),
            "the socket address is not a WebSocket address");
}

}  // namespace

// Whatever a --settings file or a deployment file holds, loading never fails hard.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    const fs::path file = sandbox.dir / "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CheckLoad({Shipped, file, {}, {}});
    CheckLoad({file, {}, {}, {}});
    return 0;
}
