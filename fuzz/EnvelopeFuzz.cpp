#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "account/LoginHandler.h"
#include "engine/Log.h"
#include "lobby/TournamentData.h"
#include "lobby/UserDataEventData.h"
#include "net/ForceUpdateEventData.h"
#include "net/ResponseMessage.h"
#include "net/RestApiManager.h"
#include "platform/Http.h"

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

// One answer decoded as one of the product's records.
template <class T>
void Check(const Platform::HttpResponse& response, const Platform::HttpResponse& lost, bool isEnvelope) {
    const T record = Networking::RestApiManager::GetResponse<T>(response, "fuzz");
    if (!isEnvelope)
        Require(record.isError && record.responseCode == 0, "a non-envelope was not a plain error");
    if (!record.isError)
        Require(record.responseCode == 100001 || record.responseCode == 1005, "wrong success code");
    Require(Networking::RestApiManager::GetResponse<T>(lost).isError, "a lost answer passed");
}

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
    const Platform::HttpResponse lost{Platform::HttpState::TimedOut, 0, text, {}};
    Check<Networking::Data::ForceUpdateEventData>(response, lost, isEnvelope);
    Check<Networking::Data::LoginResponse>(response, lost, isEnvelope);
    Check<Networking::Data::TournamentListUserData>(response, lost, isEnvelope);
    Check<Networking::Data::UserDataEventData>(response, lost, isEnvelope);
    return 0;
}
