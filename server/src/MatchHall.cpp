/*
 * Runs the matches on a set of shards and keeps the core's record of which user sits in which
 * room. Opening a match builds its configuration, fills empty seats with bots, picks a shard and
 * hands the room over as a task. Requests, clock ticks and queries follow the same way to the
 * shard, while results and changes of membership come back through OnCore. Without loops each such
 * task runs at once on the calling thread, so state must be consistent before a task is handed
 * out.
 */
#include "MatchHall.h"

#include <future>
#include <iostream>
#include <random>

namespace Zorvik::Server {

using std::chrono::milliseconds;

namespace {

constexpr const char* kBotNames[] = {"Aarav",  "Vihaan", "Ishaan", "Kabir", "Anaya", "Diya", "Meera", "Rohan",
                                     "Saanvi", "Arjun",  "Kavya",  "Dev",   "Nisha", "Tara", "Yash",  "Zoya"};

// Mixes all bits of the input, so that neighbouring inputs such as room ids 1 and 2 give unrelated
// outputs; the unsigned arithmetic wraps by design.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

milliseconds FromSeconds(double seconds) { return milliseconds(static_cast<std::int64_t>(seconds * 1000.0)); }

}  // namespace

MatchHall::MatchHall(const IClock& clock, const ServerOptions& options, PushSink push, ResultSink results,
                     SocketOf socketOf)
    : clock_(clock),
      options_(options),
      push_(std::move(push)),
      results_(std::move(results)),
      socketOf_(std::move(socketOf)) {
    MakeShards(1);
}

// Replaces every shard and resets the open counts, so it must run only while no room is open.
void MatchHall::MakeShards(std::size_t count) {
    shards_.clear();
    for (std::size_t k = 0; k < count; ++k) {
        // Both callbacks start on the shard's side and go through OnCore, because the hall's maps
        // are written only on the core's thread. They capture the result and ids by value, as the
        // posted task may run after the callback has returned.
        shards_.push_back(std::make_unique<RoomShard>(RoomShard::Links{
            push_, [this](const MatchResult& result) { OnCore([this, result] { OnFinished(result); }); },
            [this](const std::string& userId, std::int32_t roomId) {
                OnCore([this, userId, roomId] {
                    std::unique_lock lock(membersMutex_);
                    const auto member = roomOfUser_.find(userId);
                    // The room id is compared because the user may have been seated in a newer
                    // room before this task runs; that newer membership must stay marked as
                    // playing.
                    if (member != roomOfUser_.end() && member->second.roomId == roomId)
                        member->second.playing = false;
                });
            }}));
    }
    openRooms_.assign(count, 0);
}

void MatchHall::SetLoops(ILoops* loops) {
    loops_ = loops;
    // With rooms open the shards stay as they are, since replacing them would destroy running
    // matches. At least one shard is made even if the loops report none.
    if (shardOfRoom_.empty()) MakeShards(loops ? std::max<std::size_t>(1, loops->Count()) : 1);
}

std::size_t MatchHall::PlaceRoom(const SeatingGroup& group, std::int32_t roomId) const {
    // The loop of a player's socket, where that player's requests arrive and pushes leave.
    for (const Registration& registration : group.players) {
        // The first player with a socket decides: with four shards, socket 7 gives shard 3. If
        // nobody has one, the room id spreads the rooms instead.
        if (const auto socket = socketOf_ ? socketOf_(registration.userId) : std::nullopt)
            return static_cast<std::size_t>(*socket % shards_.size());
    }
    return static_cast<std::size_t>(roomId) % shards_.size();
}

void MatchHall::OnShard(std::size_t shard, std::function<void()> task) const {
    if (loops_) {
        loops_->Post(shard, std::move(task));
    } else {
        task();
    }
}

void MatchHall::OnCore(std::function<void()> task) const {
    if (loops_) {
        loops_->PostToCore(std::move(task));
    } else {
        task();
    }
}

std::uint64_t MatchHall::RoomSeed(std::int32_t roomId) const {
    // With a configured seed a room's seed depends only on that seed and the room id, so a run
    // that opens rooms in the same order repeats. Otherwise two random draws fill the upper and
    // lower halves.
    if (options_.seed) return SplitMix(*options_.seed ^ SplitMix(static_cast<std::uint64_t>(roomId)));
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

RoomConfig MatchHall::Config(const SeatingGroup& group, const UserStore& users, std::int32_t roomId) const {
    RoomConfig config;
    config.roomId = roomId;
    config.tournamentId = group.terms.id;
    config.tournamentType = group.terms.type;
    config.prizePool = group.terms.prizePool;
    // Only the first Seats() prizes are copied, so the terms must hold at least that many.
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
        // A user missing from the store is still seated, under the user id as name and with zero
        // counts.
        seat.username = user ? user->name : registration.userId;
        seat.totalMatchPlayed = user ? user->matchesPlayed : 0;
        seat.gameWinCount = user ? user->wins : 0;
        seat.gameLoseCount = user ? user->matchesPlayed - user->wins : 0;
        config.seats.push_back(seat);
    }
    // The bots draw from the room's own seed, so a fixed seed repeats their names and records too.
    std::mt19937_64 botRng(config.seed);
    // Bots take the seats after the registered players: with two players and four seats, k runs
    // over 2 and 3 and the ids end in -3 and -4.
    for (int k = static_cast<int>(config.seats.size()); k < group.terms.Seats(); ++k) {
        Seat bot;
        bot.userId = "bot-" + std::to_string(roomId) + "-" + std::to_string(k + 1);
        bot.username = kBotNames[botRng() % std::size(kBotNames)];
        bot.isBot = true;
        bot.totalMatchPlayed = static_cast<int>(20 + botRng() % 300);
        // Wins reach at most half of the matches played, which lie between 20 and 319: for 21
        // matches the draw is below 11, so 0 to 10 wins.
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
        // Ids start at 1, so 0 can stand for a room that was not opened. The id is used up all the
        // same, but no membership or count has been recorded yet.
        return 0;
    }
    const std::size_t shard = PlaceRoom(group, roomId);
    {
        // Membership, shard and open count are all recorded before the task is handed out, because
        // the room may report back at once and OnFinished relies on finding them.
        std::unique_lock lock(membersMutex_);
        for (const Registration& registration : group.players)
            roomOfUser_[registration.userId] = {roomId, shard, true};
    }
    shardOfRoom_[roomId] = shard;
    ++openRooms_[shard];
    OnShard(shard, [room = shards_[shard].get(), config = std::move(config), now = clock_.Now()]() mutable {
        room->Open(std::move(config), now);
    });
    return roomId;
}

bool MatchHall::Request(const std::string& userId, std::string_view action, nlohmann::json body,
                        std::function<void()> noRoom) {
    Membership member;
    {
        std::shared_lock lock(membersMutex_);
        const auto found = roomOfUser_.find(userId);
        if (found == roomOfUser_.end()) return false;
        // The membership is copied so the lock ends before OnShard. Without loops the task runs
        // right here, and a match finishing in it takes the same lock exclusively, which would
        // deadlock.
        member = found->second;
    }
    OnShard(member.shard,
            [room = shards_[member.shard].get(), roomId = member.roomId, userId, action = std::string(action),
             body = std::move(body), noRoom = std::move(noRoom), now = clock_.Now()] {
                if (!room->Request(roomId, userId, action, body, now)) noRoom();
            });
    return true;
}

bool MatchHall::IsPlaying(const std::string& userId) const {
    // Reads without the lock, so it belongs on the core's thread, the map's only writer.
    const auto member = roomOfUser_.find(userId);
    return member != roomOfUser_.end() && member->second.playing;
}

nlohmann::json MatchHall::AskRoom(const std::string& userId,
                                  nlohmann::json (RoomShard::*query)(std::int32_t, const std::string&,
                                                                     std::chrono::milliseconds) const) const {
    const auto member = roomOfUser_.find(userId);
    if (member == roomOfUser_.end()) return nullptr;
    const RoomShard* shard = shards_[member->second.shard].get();
    const std::int32_t roomId = member->second.roomId;
    std::promise<nlohmann::json> answer;
    // Capturing locals by reference works because the get below keeps this frame alive until the
    // answer is set. Without loops the answer is already there when get is called.
    OnShard(member->second.shard,
            [&, now = clock_.Now()] { answer.set_value((shard->*query)(roomId, userId, now)); });
    return answer.get_future().get();
}

nlohmann::json MatchHall::RoomActive(const std::string& userId) const {
    nlohmann::json active = AskRoom(userId, &RoomShard::RoomActive);
    if (!active.is_null()) return active;
    // A user without a room gets the same fields with zeros, so the reply keeps its shape.
    return {{"room_id", 0}, {"game_start_remaining_time", 0}, {"gameplay_remaining_time", 0}};
}

nlohmann::json MatchHall::RoomUserTurn(const std::string& userId) const {
    nlohmann::json turn = AskRoom(userId, &RoomShard::RoomUserTurn);
    if (!turn.is_null()) return turn;
    return {{"remaining_turn_users", nlohmann::json::array()}};
}

void MatchHall::Tick() {
    const milliseconds now = clock_.Now();
    for (std::size_t k = 0; k < shards_.size(); ++k) {
        if (openRooms_[k] > 0) OnShard(k, [shard = shards_[k].get(), now] { shard->Tick(now); });
    }
}

void MatchHall::OnFinished(const MatchResult& result) {
    const auto placed = shardOfRoom_.find(result.roomId);
    // The room must still be in shardOfRoom_, so each room may finish only once; the count drops
    // before the entry that names its shard is erased.
    --openRooms_[placed->second];
    shardOfRoom_.erase(placed);
    {
        std::unique_lock lock(membersMutex_);
        // Only memberships that still point to this room go, so a player already seated elsewhere
        // keeps the newer one. This happens before the result is passed on, so its receiver finds
        // the players free.
        std::erase_if(roomOfUser_,
                      [id = result.roomId](const auto& entry) { return entry.second.roomId == id; });
    }
    if (results_) results_(result);
}

}  // namespace Zorvik::Server
