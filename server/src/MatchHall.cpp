#include "MatchHall.h"

#include <iostream>
#include <random>

namespace Zorvik::Server {

using std::chrono::milliseconds;

namespace {

constexpr const char* kBotNames[] = {"Aarav",  "Vihaan", "Ishaan", "Kabir", "Anaya", "Diya", "Meera", "Rohan",
                                     "Saanvi", "Arjun",  "Kavya",  "Dev",   "Nisha", "Tara", "Yash",  "Zoya"};

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

milliseconds FromSeconds(double seconds) { return milliseconds(static_cast<std::int64_t>(seconds * 1000.0)); }

}  // namespace

MatchHall::MatchHall(const IClock& clock, const ServerOptions& options, PushSink push, ResultSink results)
    : clock_(clock), options_(options), push_(std::move(push)), results_(std::move(results)) {}

std::uint64_t MatchHall::RoomSeed(std::int32_t roomId) const {
    if (options_.seed) return SplitMix(*options_.seed ^ SplitMix(static_cast<std::uint64_t>(roomId)));
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

RoomConfig MatchHall::Config(const SeatingGroup& group, const UserStore& users, std::int32_t roomId) const {
    RoomConfig config;
    config.roomId = roomId;
    config.tournamentId = group.terms.id;
    config.tournamentType = group.terms.type;
    config.prizePool = group.terms.prizePool;
    config.prizes.assign(group.terms.prizes.begin(), group.terms.prizes.begin() + group.terms.Seats());
    config.turnTime = milliseconds(static_cast<std::int64_t>(options_.turnTimeSeconds) * 1000);
    config.matchTime = milliseconds(static_cast<std::int64_t>(options_.matchTimeSeconds) * 1000);
    config.botDelay = FromSeconds(options_.botDelaySeconds);
    config.seed = RoomSeed(roomId);
    config.allowDebugDice = options_.allowDebugDice;
    for (const Registration& registration : group.players) {
        const User* user = users.Find(registration.userId);
        Seat seat;
        seat.userId = registration.userId;
        seat.username = user ? user->name : registration.userId;
        seat.totalMatchPlayed = user ? user->matchesPlayed : 0;
        seat.gameWinCount = user ? user->wins : 0;
        seat.gameLoseCount = user ? user->matchesPlayed - user->wins : 0;
        config.seats.push_back(seat);
    }
    std::mt19937_64 botRng(config.seed);
    for (int k = static_cast<int>(config.seats.size()); k < group.terms.Seats(); ++k) {
        Seat bot;
        bot.userId = "bot-" + std::to_string(roomId) + "-" + std::to_string(k + 1);
        bot.username = kBotNames[botRng() % std::size(kBotNames)];
        bot.isBot = true;
        bot.totalMatchPlayed = static_cast<int>(20 + botRng() % 300);
        bot.gameWinCount =
            static_cast<int>(botRng() % static_cast<std::uint64_t>(bot.totalMatchPlayed / 2 + 1));
        bot.gameLoseCount = bot.totalMatchPlayed - bot.gameWinCount;
        config.seats.push_back(bot);
    }
    return config;
}

std::int32_t MatchHall::Open(const SeatingGroup& group, const UserStore& users) {
    const std::int32_t roomId = nextRoomId_++;
    RoomConfig config = Config(group, users, roomId);
    if (const std::string error = MatchRoom::ConfigError(config); !error.empty()) {
        std::cerr << "room " << roomId << " not opened: " << error << std::endl;
        return 0;
    }
    auto room = std::make_unique<MatchRoom>(std::move(config), push_, results_);
    for (const Registration& registration : group.players) roomOfUser_[registration.userId] = roomId;
    MatchRoom& started = *rooms_.emplace(roomId, std::move(room)).first->second;
    started.Start(clock_.Now());
    return roomId;
}

MatchRoom* MatchHall::RoomOf(const std::string& userId) const {
    const auto it = roomOfUser_.find(userId);
    if (it == roomOfUser_.end()) return nullptr;
    const auto room = rooms_.find(it->second);
    return room == rooms_.end() ? nullptr : room->second.get();
}

bool MatchHall::Request(const std::string& userId, std::string_view action, const nlohmann::json& body) {
    MatchRoom* room = RoomOf(userId);
    if (!room || room->Finished()) return false;
    room->OnRequest(userId, action, body, clock_.Now());
    return true;
}

bool MatchHall::IsPlaying(const std::string& userId) const {
    const MatchRoom* room = RoomOf(userId);
    return room && !room->Finished() && room->IsPlaying(userId);
}

nlohmann::json MatchHall::RoomActive(const std::string& userId) const {
    if (const MatchRoom* room = RoomOf(userId)) return room->RoomActive(userId, clock_.Now());
    return {{"room_id", 0}, {"game_start_remaining_time", 0}, {"gameplay_remaining_time", 0}};
}

nlohmann::json MatchHall::RoomUserTurn(const std::string& userId) const {
    if (const MatchRoom* room = RoomOf(userId)) return room->RoomUserTurn(userId, clock_.Now());
    return {{"remaining_turn_users", nlohmann::json::array()}};
}

void MatchHall::Tick() {
    const milliseconds now = clock_.Now();
    for (auto& [id, room] : rooms_) {
        const auto due = room->NextDeadline();
        if (due && *due <= now) room->Tick(now);
    }
    // Erased only here: a room reports its result from inside its own Tick or request.
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        if (!it->second->Finished()) {
            ++it;
            continue;
        }
        std::erase_if(roomOfUser_, [id = it->first](const auto& entry) { return entry.second == id; });
        it = rooms_.erase(it);
    }
}

}  // namespace Zorvik::Server
