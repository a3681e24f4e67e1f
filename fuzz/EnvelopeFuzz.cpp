#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "net/ResponseMessage.h"
#include "net/RestApiManager.h"
#include "platform/Http.h"

namespace Zorvik::Networking {

// A record with the member kinds the server's records use.
struct FuzzRecord : ResponseMessage {
    std::string text;
    double amount = 0;
    std::vector<int> list;
};

void from_json(const nlohmann::json& json, FuzzRecord& record) {
    if (!json.is_object()) return;
    if (const auto it = json.find("text"); it != json.end() && it->is_string())
        record.text = it->get<std::string>();
    if (const auto it = json.find("amount"); it != json.end() && it->is_number())
        record.amount = it->get<double>();
    if (const auto it = json.find("list"); it != json.end() && it->is_array())
        for (const auto& item : *it)
            if (item.is_number_integer()) record.list.push_back(item.get<int>());
}

}  // namespace Zorvik::Networking

namespace {

using namespace Zorvik;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "EnvelopeFuzz: %s\n", what);
    std::abort();
}

struct QuietLog {
    QuietLog() {
        log.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log);
    }
    Engine::Log log;
};

}  // namespace

// Whatever the server answers, decoding yields a success or an error record, never a crash, and an
// answer that is not an envelope is always an error without a code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool isEnvelope = true;
    try {
        Networking::ResponseString::Parse(text);
    } catch (const nlohmann::json::exception&) {
        isEnvelope = false;
    }
    const Platform::HttpResponse response{Platform::HttpState::Ok, 200, text, {}};
    const auto record = Networking::RestApiManager::GetResponse<Networking::FuzzRecord>(response, "fuzz");
    if (!isEnvelope)
        Require(record.isError && record.responseCode == 0, "a non-envelope was not a plain error");
    if (!record.isError)
        Require(record.responseCode == 100001 || record.responseCode == 1005, "wrong success code");
    const Platform::HttpResponse lost{Platform::HttpState::TimedOut, 0, text, {}};
    Require(Networking::RestApiManager::GetResponse<Networking::FuzzRecord>(lost).isError,
            "a lost answer passed");
    return 0;
}
