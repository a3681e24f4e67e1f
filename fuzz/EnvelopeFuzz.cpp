#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "account/LoginHandler.h"
#include "core/ReferAndEarnData.h"
#include "core/UserDetails.h"
#include "engine/Log.h"
#include "gameplay/protocol/MatchRestHandlers.h"
#include "lobby/history/GameHistory.h"
#include "lobby/join/TournamentJoinHandlers.h"
#include "net/ForceUpdateEventData.h"
#include "net/ResponseMessage.h"
#include "net/ResponseString.h"
#include "net/RestApiManager.h"
#include "net/TournamentData.h"
#include "net/UserDataEventData.h"
#include "platform/Http.h"
#include "wallet/WalletData.h"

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

// An answer whose "data" is one of the records the client reads only as a member of other answers.
template <class Record>
struct Answer : Networking::ResponseMessage {
    Record data;
};

template <class Record>
void from_json(const nlohmann::json& json, Answer<Record>& answer) {
    from_json(json, answer.data);
}

// One answer decoded as one of the product's records.
template <class T>
void Check(const std::string& text) {
    bool isEnvelope = true;
    try {
        Networking::ResponseString::Parse(text);
    } catch (const nlohmann::json::exception&) {
        isEnvelope = false;
    }
    const Platform::HttpResponse response{Platform::HttpState::Ok, 200, text, {}};
    const T record = Networking::RestApiManager::GetResponse<T>(response, "fuzz");
    if (!isEnvelope)
        Require(record.isError && record.responseCode == 0, "a non-envelope was not a plain error");
    if (!record.isError)
        Require(record.responseCode == 100001 || record.responseCode == 1005, "wrong success code");
    const Platform::HttpResponse lost{Platform::HttpState::TimedOut, 0, text, {}};
    Require(Networking::RestApiManager::GetResponse<T>(lost).isError, "a lost answer passed");
}

struct Route {
    char key;
    void (*check)(const std::string&);
};

// The first byte names the request the rest answers; any other byte picks one by its value.
constexpr std::array Routes = {
    Route{'c', &Check<Networking::ForceUpdateEventData>},  // config/get
    Route{'l', &Check<Account::LoginResponse>},            // user/login, user/phone/verify
    Route{'m', &Check<Networking::UserDataEventData>},     // user/master/data
    Route{'u', &Check<Answer<Core::UserDetails>>},         // the user record of profile answers
    Route{'w', &Check<Answer<Wallet::WalletBalance>>},
    Route{'r', &Check<Answer<Core::ReferAndEarnData>>},      // the referral summary
    Route{'t', &Check<Networking::TournamentListUserData>},  // tournament/list
    Route{'h', &Check<Lobby::GameHistoryData>},              // user/game/history
    Route{'a', &Check<Networking::RoomActiveEventData>},     // room/active from the lobby
    Route{'R', &Check<GamePlay::RejoinData>},                // room/active from the match
    Route{'n', &Check<GamePlay::RoomUserTurnEventData>},     // room/user/turn
    Route{'j', &Check<Lobby::TournamentJoinEventData>},      // tournament/join
    Route{'x', &Check<Lobby::CancelTournamentAPIData>},      // tournament/cancel
    Route{'e', &Check<Networking::EmptyEventData>},          // user/home/screen, user/logout, user/update
};

const Route& RouteOf(std::uint8_t byte) {
    for (const Route& route : Routes)
        if (static_cast<std::uint8_t>(route.key) == byte) return route;
    return Routes[byte % Routes.size()];
}

}  // namespace

// Whatever the server answers to any request, decoding yields a success or an error record, never a
// crash, and an answer that is not an envelope is always an error without a code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    if (size == 0) return 0;
    RouteOf(data[0]).check(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
