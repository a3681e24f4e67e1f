#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzServer.h"

namespace {

namespace fs = std::filesystem;
using namespace Zorvik::Server;

// One private directory for the whole run; every input is the state file a server starts from.
struct Sandbox {
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "zorvik-state-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    fs::path dir;
};

ServerOptions WithStateFile(const fs::path& file) {
    ServerOptions options = Fuzz::Options();
    options.stateFile = file.string();
    return options;
}

}  // namespace

// Whatever the state file holds, the server either refuses it with a reason or starts from it, serves
// old and new players, and writes a file that a restart reads back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    const fs::path file = sandbox.dir / "state.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    {
        Fuzz::FuzzServer core(WithStateFile(file));
        if (!core.server.LoadState(error)) {
            Fuzz::Require(!error.empty(), "StateFileFuzz", "a refused state file gave no reason");
            return 0;
        }
        // The players the file names come back with their tokens; new ones get new accounts. The server
        // took the file, so it is a state file with its sessions.
        const nlohmann::json saved = nlohmann::json::parse(data, data + size);
        for (const nlohmann::json& session : saved.at("sessions")) {
            const std::string token = session.at("token").get<std::string>();
            Fuzz::Require(Fuzz::IsEnvelope(core.Post("/api/user/master/data", "", token)), "StateFileFuzz",
                          "an answer was not an envelope");
            HttpRequest upgrade;
            upgrade.method = "GET";
            upgrade.target = "/ws?access_token=" + token;
            core.server.AdmitSocket(upgrade);
        }
        core.Advance(std::chrono::seconds(1));
        for (const char* device : {"fuzz-device", "device-1"}) {
            if (const auto token = core.GuestLogin(device))
                Fuzz::Require(Fuzz::IsEnvelope(core.Post("/api/user/master/data", "", *token)),
                              "StateFileFuzz", "an answer was not an envelope");
        }
        core.server.SaveState();
    }
    Fuzz::FuzzServer restarted(WithStateFile(file));
    Fuzz::Require(restarted.server.LoadState(error), "StateFileFuzz", "a file the server wrote did not load");
    return 0;
}
