/*
 * Runs one match as a state machine that goes from Idle through Countdown, alternates between
 * AwaitRoll and AwaitMove, and ends in Finished. It reads no clock itself: callers pass the time
 * in, and Tick replays whatever has fallen due before a request is judged. Player requests pass
 * through Apply and bot turns through RunBot, but both end up in Roll and Move, which close a turn
 * through EndTurn. State changes are announced through the push sink, and Finish hands the ranking
 * to the result sink. The board and the player list share one index, so both must keep the same
 * order.
 */
#include "game/MatchRoom.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "game/BotPolicy.h"

namespace Zorvik::Server {

namespace {

using Ms = std::chrono::milliseconds;
using nlohmann::json;

constexpr int kActivePlayerStatus = 1;
constexpr int kBoardSize = 4;

const char* PawnColor(int seatNumber) {
    static constexpr const char* kColors[] = {"Blue", "Green", "Red", "Yellow"};
    // Seat numbers start at 1, so seat 3 gives index 2, Red. A two-seat room uses seats 1 and 3
    // and therefore shows Blue and Red.
    return kColors[(seatNumber - 1) % 4];
}

std::int64_t Seconds(Ms time) { return std::chrono::duration_cast<std::chrono::seconds>(time).count(); }

double SecondsExact(Ms time) { return static_cast<double>(time.count()) / 1000.0; }

// Whole seconds left until `until`, rounded up so a running clock never reads 0 early.
int SecondsUntil(Ms now, Ms until) {
    if (until <= now) return 0;
    // Adding 999 ms before the integer division rounds up: 1 ms left gives 1, 1000 ms gives 1 and
    // 1001 ms gives 2.
    return static_cast<int>((until - now + Ms{999}) / Ms{1000});
}

std::optional<std::int64_t> IntField(const json& body, const char* key) {
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    // An unsigned value above the signed maximum would turn into a different number on conversion,
    // so it counts as missing, like a field of the wrong type.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

}  // namespace

MatchRoom::MatchRoom(RoomConfig config, PushSink push, ResultSink result)
    : config_(std::move(config)), push_(std::move(push)), result_(std::move(result)), rng_(config_.seed) {
    // A bad configuration yields a room that is already finished and has no players. Start then
    // does nothing, and requests to play are refused instead of reaching an empty player list.
    if (!ConfigError(config_).empty()) {
        phase_ = Phase::Finished;
        return;
    }
    const bool twoSeats = config_.seats.size() == 2;
    for (std::size_t k = 0; k < config_.seats.size(); ++k) {
        // Two seats become numbers 1 and 3, four seats become 1 to 4. Elsewhere players are
        // addressed by their index; the seat number serves the board squares, the colour and the
        // messages.
        const int seatNumber = twoSeats ? static_cast<int>(2 * k + 1) : static_cast<int>(k + 1);
        board_.push_back(BoardPlayer{seatNumber, {}, true});
        players_.push_back(Player{config_.seats[k]});
    }
}

std::string MatchRoom::ConfigError(const RoomConfig& config) {
    const std::size_t seats = config.seats.size();
    if (seats != 2 && seats != 4) return "a room has two or four seats";
    if (config.tournamentType != 1 && config.tournamentType != 2) return "unknown tournament type";
    // Type 1 goes with four seats and type 2 with two; the earlier checks have already ruled out
    // other values.
    if ((config.tournamentType == 1) != (seats == 4)) return "the tournament type does not fit the seats";
    std::set<std::string> ids;
    for (const Seat& seat : config.seats) {
        if (seat.userId.empty()) return "a seat has no user id";
        // Ids must be unique because IndexOf returns the first match, so a second seat with the
        // same id could never be reached.
        if (!ids.insert(seat.userId).second) return "a user holds two seats";
    }
    if (config.turnTime <= Ms::zero() || config.matchTime <= Ms::zero())
        return "turn and match time must be positive";
    if (config.startDelay < Ms::zero() || config.botDelay < Ms::zero()) return "delays must not be negative";
    if (config.maxSkippedTurns < 1) return "at least one turn may be skipped";
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected as
    // well.
    if (std::any_of(config.prizes.begin(), config.prizes.end(), [](double p) { return !(p >= 0.0); })) {
        return "prizes must not be negative";
    }
    return {};
}

void MatchRoom::Start(Ms now) {
    if (phase_ != Phase::Idle) return;
    playFrom_ = now + config_.startDelay;
    matchEnd_ = playFrom_ + config_.matchTime;
    // The starting player comes from the same seeded generator as the dice, so this draw is part
    // of the room's random sequence; moving or repeating it changes the rolls that follow.
    current_ = static_cast<std::size_t>(rng_() % players_.size());
    phase_ = Phase::Countdown;
    // The start message must go out before Tick, because with no start delay Tick begins play at
    // once and a bot's first roll could otherwise be announced ahead of the game start.
    Broadcast(MatchEventType::GameStart, GameStartData(now));
    Tick(now);
}

bool MatchRoom::OnRequest(const std::string& userId, std::string_view action, const json& body, Ms now) {
    // Overdue events are settled first, so a roll that arrives after the turn deadline meets the
    // next player's turn and is refused. Without this a late request could still act on an expired
    // turn.
    Tick(now);
    if (action == MatchAction::RoomRejoin) {
        Rejoin(userId, now);
        return true;
    }
    const bool known = action == MatchAction::DiceThrow || action == MatchAction::TokenMove ||
                       action == MatchAction::RoomLeave || action == MatchAction::RoomChat;
    if (!known) return false;
    // An empty reason means the request was carried out. A refused request still returns true,
    // since the action was one this room handles; false is left for unknown actions.
    if (const std::string_view reason = Apply(userId, action, body, now); !reason.empty())
        Refuse(userId, action, reason);
    return true;
}

std::string_view MatchRoom::Apply(const std::string& userId, std::string_view action, const json& body,
                                  Ms at) {
    const std::optional<std::size_t> index = IndexOf(userId);
    // A bot's seat cannot be driven by a request, even one that carries the bot's own id.
    if (!index || players_[*index].left || players_[*index].seat.isBot) return "not playing in this room";
    if (phase_ == Phase::Idle || phase_ == Phase::Finished) return "the match is not running";

    const std::size_t player = *index;
    if (action == MatchAction::RoomLeave) {
        Leave(player, at);
        return {};
    }
    if (action == MatchAction::RoomChat) {
        const std::optional<std::int64_t> type = IntField(body, "type");
        const std::optional<std::int64_t> chatId = IntField(body, "predefined_chat_id");
        if (!type || (*type != 1 && *type != 2) || !chatId || *chatId < 1 ||
            *chatId > std::numeric_limits<std::int32_t>::max())
            return "not an emoji or taunt";
        Chat(player, *type, *chatId);
        return {};
    }
    // Leaving and chatting are dealt with above this point, so both work during the countdown and
    // outside the player's own turn. From here on only the current player may act.
    if (phase_ == Phase::Countdown) return "play has not begun";
    if (player != current_) return "not your turn";
    if (action == MatchAction::DiceThrow) {
        if (phase_ != Phase::AwaitRoll) return "already rolled";
        Roll(player, body, at);
        return {};
    }
    if (phase_ != Phase::AwaitMove) return "roll first";
    const std::optional<std::int64_t> pawnId = IntField(body, "pawn_id");
    if (!pawnId || *pawnId < 0 || *pawnId > kPawnCount) return "pawn_id is not 0 to 4";
    // Id 0 declines the move and needs no legality check; Move then ends the turn, still granting
    // another roll after a six.
    if (*pawnId != 0) {
        const std::vector<int> legal = LegalMoves(board_[player].pawns, roll_);
        if (std::find(legal.begin(), legal.end(), *pawnId) == legal.end()) return "that token cannot move";
    }
    Move(player, static_cast<int>(*pawnId), at);
    return {};
}

void MatchRoom::Refuse(const std::string& userId, std::string_view action, std::string_view reason) {
    if (push_)
        push_({userId}, MatchEventType::RequestRefused,
              {{"room_id", config_.roomId}, {"action", action}, {"message", reason}});
}

std::pair<Ms, MatchRoom::Due> MatchRoom::NextDue() const {
    if (phase_ == Phase::Idle || phase_ == Phase::Finished) return {Ms::zero(), Due::None};
    if (phase_ == Phase::Countdown) return {playFrom_, Due::Play};
    std::pair<Ms, Due> next{turnDeadline_, Due::TurnClock};
    // On a tie the match clock beats the turn clock, so a turn expiring exactly at the end of the
    // match already counts as that player's final one. Once finalTurns_ is set this event drops
    // out; otherwise Tick would find it due forever.
    if (!finalTurns_ && matchEnd_ <= next.first) next = {matchEnd_, Due::MatchClock};
    // The strict comparison lets either clock go before a bot that is due at the same moment.
    if (botActAt_ && *botActAt_ < next.first) next = {*botActAt_, Due::Bot};
    return next;
}

// Handles each event at the time it was due and not at the time of the call. If two turns ran out
// since the last call, the second starts from the first one's deadline, so late or uneven calls do
// not stretch the match.
void MatchRoom::Tick(Ms now) {
    for (;;) {
        const auto [at, due] = NextDue();
        if (due == Due::None || at > now) return;
        switch (due) {
            case Due::Play:
                BeginPlay(at);
                break;
            case Due::MatchClock:
                // The turn under way is its player's final one; everyone else gets one more.
                finalTurns_ = true;
                break;
            case Due::TurnClock:
                EndTurn(current_, TurnEnd{.skipped = true}, at);
                break;
            case Due::Bot:
                RunBot(at);
                break;
            case Due::None:
                return;
        }
    }
}

// Tells the caller when Tick next has work. No value means that no timer is needed, either before
// Start or after the match is over.
std::optional<Ms> MatchRoom::NextDeadline() const {
    const auto [at, due] = NextDue();
    if (due == Due::None) return std::nullopt;
    return at;
}

bool MatchRoom::Finished() const { return phase_ == Phase::Finished; }

std::int32_t MatchRoom::RoomId() const { return config_.roomId; }

bool MatchRoom::HasUser(const std::string& userId) const { return IndexOf(userId).has_value(); }

bool MatchRoom::IsPlaying(const std::string& userId) const {
    const std::optional<std::size_t> index = IndexOf(userId);
    return index && !players_[*index].left && phase_ != Phase::Finished;
}

json MatchRoom::RoomActive(const std::string& userId, Ms now) const {
    if (!IsPlaying(userId) || phase_ == Phase::Idle) {
        return {{"room_id", 0}, {"game_start_remaining_time", 0}, {"gameplay_remaining_time", 0}};
    }
    return {{"room_id", config_.roomId},
            {"game_start_remaining_time", SecondsUntil(now, playFrom_)},
            {"gameplay_remaining_time", MatchSecondsLeft(now)}};
}

json MatchRoom::RoomUserTurn(const std::string& userId, Ms now) const {
    json names = json::array();
    if (!HasUser(userId) || phase_ == Phase::Idle || phase_ == Phase::Finished) {
        return {{"remaining_turn_users", names}};
    }
    // Before the clock ends everyone still has a final move ahead.
    const bool clockEnded = finalTurns_ || now >= matchEnd_;
    for (const std::size_t k : TurnOrderFrom(current_)) {
        if (clockEnded && players_[k].finalTurnDone) continue;
        names.push_back(players_[k].seat.username);
    }
    return {{"remaining_turn_users", names}};
}

void MatchRoom::BeginPlay(Ms at) {
    sixesInRow_ = 0;
    StartTurn(current_, at);
    // Play has already begun here, so Rejoin answers with the board instead of queueing again.
    // Exchanging the list for an empty one first keeps the loop apart from the member Rejoin may
    // append to. Someone who left while waiting is told the room is invalid.
    for (const std::string& userId : std::exchange(waitingRejoins_, {})) Rejoin(userId, at);
}

void MatchRoom::StartTurn(std::size_t player, Ms at) {
    current_ = player;
    phase_ = Phase::AwaitRoll;
    roll_ = 0;
    // One deadline covers both the roll and the move; Roll does not extend it. A player who rolls
    // but does not move in time is therefore treated as having skipped the turn.
    turnDeadline_ = at + config_.turnTime;
    botActAt_.reset();
    if (players_[player].seat.isBot) botActAt_ = at + config_.botDelay;
}

void MatchRoom::Roll(std::size_t player, const json& body, Ms at) {
    // A forced die replaces the draw entirely, so the generator does not advance for that roll.
    // RunBot passes an empty body, so bots get a drawn die.
    const int debugDie = config_.allowDebugDice ? DebugDie(body) : 0;
    roll_ = debugDie != 0 ? debugDie : DrawDie();
    // The streak survives a bonus turn because EndTurn clears it only when the turn passes to
    // someone else. A roll other than six also resets it.
    sixesInRow_ = roll_ == 6 ? sixesInRow_ + 1 : 0;
    const bool threeSixes = sixesInRow_ == kSixesToSkipTurn;
    const bool canMove = !threeSixes && !LegalMoves(board_[player].pawns, roll_).empty();
    botActAt_.reset();
    // The die is announced before any EndTurn below, so clients receive the roll ahead of the turn
    // update it causes.
    Broadcast(MatchEventType::DiceThrowResponse, {{"room_id", config_.roomId},
                                                  {"user_id", players_[player].seat.userId},
                                                  {"dice_value", roll_},
                                                  {"can_move_token", canMove},
                                                  {"six_roll_skip_turn", threeSixes}});
    if (threeSixes) {
        EndTurn(player, TurnEnd{}, at);
        return;
    }
    if (!canMove) {
        // A six that no token can use still earns another roll, unless it completed the run of
        // sixes handled above.
        EndTurn(player, TurnEnd{.bonus = roll_ == 6}, at);
        return;
    }
    phase_ = Phase::AwaitMove;
    if (players_[player].seat.isBot) botActAt_ = at + config_.botDelay;
}

void MatchRoom::Move(std::size_t player, int pawnId, Ms at) {
    if (pawnId == 0) {
        EndTurn(player, TurnEnd{.bonus = roll_ == 6}, at);
        return;
    }
    const std::vector<int> legal = LegalMoves(board_[player].pawns, roll_);
    // An id that cannot move leaves the turn open, with its deadline still running.
    if (std::find(legal.begin(), legal.end(), pawnId) == legal.end()) return;

    MoveOutcome outcome = ApplyMove(board_, player, pawnId, roll_);
    // Points are settled before EndTurn, whose update reports the new totals of the mover and of
    // each captured player.
    players_[player].points += MovePoints(outcome);
    players_[player].kills += static_cast<int>(outcome.captures.size());
    for (const Capture& capture : outcome.captures) {
        players_[capture.player].points -= CapturePenalty(capture.from);
    }
    // This must be worked out before the call below, which moves the captures out of the outcome.
    const bool bonus = EarnsBonusTurn(outcome, roll_);
    EndTurn(player,
            TurnEnd{.pawnId = pawnId,
                    .from = outcome.from,
                    .to = outcome.to,
                    .captures = std::move(outcome.captures),
                    .bonus = bonus,
                    .allHome = AllHome(board_[player].pawns)},
            at);
}

// Closes a turn in a fixed order: count the skip, choose who follows, announce the result, remove
// a player who skipped too often, then finish or start the next turn. The announcement comes
// before the removal so that the removed player still receives it and its tokens are still listed.
void MatchRoom::EndTurn(std::size_t player, const TurnEnd& end, Ms at) {
    Player& ending = players_[player];
    // Only skips in a row count. With a limit of 3, two skips followed by a played turn start
    // again from 0.
    ending.skippedTurns = end.skipped ? ending.skippedTurns + 1 : 0;
    const bool removed = end.skipped && ending.skippedTurns >= config_.maxSkippedTurns;
    // Set before the next player is sought, so that NextPlayer no longer offers a player whose
    // final turn is over.
    if (finalTurns_) ending.finalTurnDone = true;

    std::optional<std::size_t> next;
    bool last = end.allHome;
    if (!last) {
        // Neither a final turn nor a player about to be removed gets a bonus roll. Without the
        // first condition a run of bonus rolls could prolong the match past its clock.
        const bool again = end.bonus && !finalTurns_ && !removed;
        next = again ? std::optional<std::size_t>(player) : NextPlayer(player, true);
        last = !next && finalTurns_;
    }
    // The update has to name someone even when nobody has a turn left, so it falls back to the
    // next player still in the room, and then to the one whose turn ended.
    const std::size_t shownNext = next.value_or(NextPlayer(player, false).value_or(player));
    Broadcast(MatchEventType::TurnUpdate, TurnUpdateData(player, end, shownNext, last, at));
    // An empty next also differs from the player, so the streak of sixes is cleared then as well.
    if (next != player) sixesInRow_ = 0;
    if (removed) Depart(player);
    if (last || !next || PlayingCount() <= 1) {
        Finish();
        return;
    }
    // The next turn starts later by the time the token needs: going from 5 to 9 adds four StepTime
    // and one SettleTime. This way the walk is not taken from the next player's turn time.
    const Ms walk = end.pawnId != 0 ? StepTime * (end.to - end.from) + SettleTime : Ms::zero();
    StartTurn(*next, at + walk);
}

void MatchRoom::RunBot(Ms at) {
    // Cleared first so that the same bot event is not due again; Roll and StartTurn set a new time
    // when the bot has more to do.
    botActAt_.reset();
    if (phase_ == Phase::AwaitRoll) {
        Roll(current_, json::object(), at);
    } else if (phase_ == Phase::AwaitMove) {
        Move(current_, ChooseBotMove(board_, current_, roll_), at);
    }
}

void MatchRoom::Leave(std::size_t player, Ms at) {
    const bool theirTurn = player == current_ && InTurn();
    Depart(player);
    if (PlayingCount() <= 1) {
        Finish();
        return;
    }
    if (phase_ == Phase::Countdown && player == current_) {
        // At least two players remain here, so a next one exists. The countdown goes on unchanged,
        // only with a different starter.
        current_ = *NextPlayer(player, false);
        return;
    }
    // The player has departed already, so the leaver gets no turn update and its tokens are
    // missing from the pawn data. The turn counts as ended, not as skipped.
    if (theirTurn) EndTurn(player, TurnEnd{}, at);
}

void MatchRoom::Depart(std::size_t player) {
    Player& leaving = players_[player];
    // The leaver hears of it too: that is how a removed player learns it was removed.
    Broadcast(MatchEventType::UserRoomLeft,
              {{"user_id", leaving.seat.userId}, {"room_id", config_.roomId}, {"points", leaving.points}});
    leaving.left = true;
    // Departures are numbered from 1 upwards, which RankOrder uses to place a later leaver above
    // an earlier one.
    leaving.leftOrder = ++leftCount_;
    // Clearing this flag makes IsThreatened ignore the leaver's tokens.
    board_[player].inPlay = false;
}

void MatchRoom::Finish() {
    // With this phase set NextDue reports nothing, which ends a Tick loop that may be running
    // further up the call stack. The result is built once, so the message and the result sink
    // carry the same ranking.
    phase_ = Phase::Finished;
    botActAt_.reset();
    const MatchResult result = Result();
    Broadcast(MatchEventType::MatchComplete, MatchCompleteData(result));
    if (result_) result_(result);
}

// Answers the asking user alone. Someone who is not in the match, has left it, or asks before it
// starts or after it ends is told the room is invalid; during the countdown the request is kept
// once per user until BeginPlay.
void MatchRoom::Rejoin(const std::string& userId, Ms now) {
    if (!IsPlaying(userId) || phase_ == Phase::Idle) {
        if (push_) push_({userId}, MatchEventType::InvalidRoom, {{"room_id", config_.roomId}});
        return;
    }
    if (players_[*IndexOf(userId)].seat.isBot) return;
    // A board shown before play begins would offer a die the room does not take yet.
    if (phase_ == Phase::Countdown) {
        if (std::find(waitingRejoins_.begin(), waitingRejoins_.end(), userId) == waitingRejoins_.end())
            waitingRejoins_.push_back(userId);
        return;
    }
    if (push_) push_({userId}, MatchEventType::RoomStateResponse, RoomStateData(now));
}

void MatchRoom::Chat(std::size_t player, std::int64_t type, std::int64_t chatId) {
    Broadcast(MatchEventType::RoomChat, {{"user_id", players_[player].seat.userId},
                                         {"room_id", config_.roomId},
                                         {"type", type},
                                         {"predefined_chat_id", chatId}});
}

int MatchRoom::DrawDie() {
    // Rejection keeps the six faces exactly even and the sequence the same on every standard library.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // The maximum leaves a remainder of 3 when divided by 6, so the limit is a multiple of 6 and
    // only the top four values are drawn again. An accepted draw of 13 has remainder 1 and shows a
    // 2.
    constexpr std::uint64_t kLimit = kMax - kMax % 6;
    std::uint64_t draw = rng_();
    while (draw >= kLimit) draw = rng_();
    return static_cast<int>(draw % 6) + 1;
}

int MatchRoom::DebugDie(const json& body) const {
    const std::optional<std::int64_t> value = IntField(body, "debug_dice_roll");
    // 0 stands for no forced die, so a missing or out-of-range value makes Roll draw normally.
    if (!value || *value < 1 || *value > 6) return 0;
    return static_cast<int>(*value);
}

// Players who have left are still found, because their entries stay in the list for the ranking;
// callers that need someone still playing must check that themselves.
std::optional<std::size_t> MatchRoom::IndexOf(const std::string& userId) const {
    for (std::size_t k = 0; k < players_.size(); ++k) {
        if (players_[k].seat.userId == userId) return k;
    }
    return std::nullopt;
}

std::size_t MatchRoom::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(players_.begin(), players_.end(), [](const Player& p) { return !p.left; }));
}

std::optional<std::size_t> MatchRoom::NextPlayer(std::size_t after, bool finalTurnsOnly) const {
    const std::size_t count = players_.size();
    // Steps start at 1 and stop before a full circle, so the given player is never returned. With
    // four players, starting after index 2 tries 3, 0 and 1.
    for (std::size_t step = 1; step < count; ++step) {
        const std::size_t k = (after + step) % count;
        if (players_[k].left) continue;
        if (finalTurnsOnly && finalTurns_ && players_[k].finalTurnDone) continue;
        return k;
    }
    return std::nullopt;
}

std::vector<std::size_t> MatchRoom::TurnOrderFrom(std::size_t first) const {
    std::vector<std::size_t> order;
    for (std::size_t step = 0; step < players_.size(); ++step) {
        const std::size_t k = (first + step) % players_.size();
        if (!players_[k].left) order.push_back(k);
    }
    return order;
}

std::vector<std::size_t> MatchRoom::RankOrder() const {
    std::vector<std::size_t> order(players_.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Progress is the sum of a player's token positions: tokens at 10, 5, 0 and 0 give 15.
    const auto progress = [this](std::size_t k) {
        int sum = 0;
        for (const int p : board_[k].pawns) sum += p;
        return sum;
    };
    // Players who stayed rank above those who left; the last to leave ranks highest among those.
    // A player with every token home won outright; the rest go by points, then progress, kills and seat.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Player& pa = players_[a];
        const Player& pb = players_[b];
        if (pa.left != pb.left) return !pa.left;
        // If two of four players left, the second to go is ranked third and the first to go
        // fourth, whatever their points.
        if (pa.left) return pa.leftOrder > pb.leftOrder;
        const bool homeA = AllHome(board_[a].pawns);
        const bool homeB = AllHome(board_[b].pawns);
        if (homeA != homeB) return homeA;
        if (pa.points != pb.points) return pa.points > pb.points;
        if (progress(a) != progress(b)) return progress(a) > progress(b);
        if (pa.kills != pb.kills) return pa.kills > pb.kills;
        return a < b;
    });
    return order;
}

bool MatchRoom::InTurn() const { return phase_ == Phase::AwaitRoll || phase_ == Phase::AwaitMove; }

// Sends to the human players still in the room, and remembers the message even when there is no
// push sink. Chat is left out of that memory so it cannot displace the last game event a rejoining
// player is shown.
void MatchRoom::Broadcast(int eventType, json data) {
    if (push_) {
        std::vector<std::string> humans;
        for (const Player& player : players_) {
            if (!player.seat.isBot && !player.left) humans.push_back(player.seat.userId);
        }
        push_(humans, eventType, data);
    }
    // Kept for the room state by moving it, not copying: most broadcasts are never asked for again.
    if (eventType == MatchEventType::RoomChat) return;
    lastBroadcast_ = json::object();
    lastBroadcast_["event_type"] = eventType;
    lastBroadcast_["data"] = std::move(data);
}

json MatchRoom::TurnUpdateData(std::size_t player, const TurnEnd& end, std::size_t next, bool last,
                               Ms at) const {
    json attacks = json::array();
    // The position is where the captured token stood before it was hit, while the points are the
    // victim's total after the penalty.
    for (const Capture& capture : end.captures) {
        attacks.push_back({{"pawn_id", capture.pawnId},
                           {"pawn_position", capture.from},
                           {"points", static_cast<double>(players_[capture.player].points)},
                           {"user_id", players_[capture.player].seat.userId}});
    }
    const Player& ending = players_[player];
    return {{"room_id", config_.roomId},
            {"user_id", ending.seat.userId},
            {"pawn_id", end.pawnId},
            {"points", static_cast<double>(ending.points)},
            {"pawn_from", end.from},
            {"pawn_to", end.to},
            {"attack_data", attacks},
            {"pawn_data", PawnData()},
            {"player_turn", players_[next].seat.userId},
            {"event_time", SecondsExact(at)},
            {"turn_time", SecondsExact(config_.turnTime)},
            {"last_turn_update", last},
            {"turn_skip_count", ending.skippedTurns},
            {"is_skip_turn", end.skipped}};
}

json MatchRoom::PawnData() const {
    json data = json::array();
    for (std::size_t k = 0; k < players_.size(); ++k) {
        if (players_[k].left) continue;
        data.push_back({{"pawn_positions", board_[k].pawns}, {"user_id", players_[k].seat.userId}});
    }
    return data;
}

json MatchRoom::HomePositions(bool playingOnly) const {
    json positions = json::object();
    for (std::size_t k = 0; k < players_.size(); ++k) {
        if (playingOnly && players_[k].left) continue;
        positions[players_[k].seat.userId] = board_[k].seatNumber;
    }
    return positions;
}

json MatchRoom::GameStartData(Ms now) const {
    json players = json::array();
    for (std::size_t k = 0; k < players_.size(); ++k) {
        const Seat& seat = players_[k].seat;
        players.push_back({{"room_player_id", static_cast<int>(k + 1)},
                           {"user_id", seat.userId},
                           {"username", seat.username},
                           {"profile_picture", seat.profilePicture},
                           {"player_position", board_[k].seatNumber},
                           {"pawn_color", PawnColor(board_[k].seatNumber)},
                           {"pawn_positions", board_[k].pawns},
                           {"total_match_played", seat.totalMatchPlayed},
                           {"game_win_count", seat.gameWinCount},
                           {"game_lose_count", seat.gameLoseCount},
                           {"points", players_[k].points}});
    }
    return {{"tournament_id", config_.tournamentId},
            {"tournament_type", config_.tournamentType},
            {"prize_pool", config_.prizePool},
            {"room_id", config_.roomId},
            {"player_turn", players_[current_].seat.userId},
            {"home_position", HomePositions(false)},
            {"max_turn_skip_count", config_.maxSkippedTurns},
            {"turn_time", Seconds(config_.turnTime)},
            {"remaining_time", 0},
            {"event_time", Seconds(now)},
            {"game_start_time", Seconds(playFrom_)},
            {"max_gameplay_time", Seconds(config_.matchTime)},
            {"active_player_list", players}};
}

json MatchRoom::RoomStatePlayer(std::size_t player) const {
    const Player& p = players_[player];
    // Clamped at 0 because the count of skipped turns can reach the limit. With a limit of 3 and
    // one skip, 2 are left.
    return {{"autoplay_left", std::max(0, config_.maxSkippedTurns - p.skippedTurns)},
            {"avatar_id", p.seat.avatarId},
            {"league_rank", 0},
            {"magic_dice", config_.allowDebugDice},
            {"pawn_color", PawnColor(board_[player].seatNumber)},
            {"pawn_positions", board_[player].pawns},
            {"player_position", board_[player].seatNumber},
            {"points", static_cast<double>(p.points)},
            {"profile_picture", p.seat.profilePicture},
            {"save_token", false},
            {"status", kActivePlayerStatus},
            {"user_id", p.seat.userId},
            {"username", p.seat.username},
            {"room_player_id", static_cast<int>(player + 1)},
            {"total_match_played", p.seat.totalMatchPlayed},
            {"game_win_count", p.seat.gameWinCount},
            {"game_lose_count", p.seat.gameLoseCount}};
}

json MatchRoom::RoomStateData(Ms now) const {
    json players = json::array();
    for (std::size_t k = 0; k < players_.size(); ++k) {
        if (!players_[k].left) players.push_back(RoomStatePlayer(k));
    }
    const bool started = phase_ != Phase::Countdown;
    return {{"tournament_id", config_.tournamentId},
            {"tournament_type", config_.tournamentType},
            {"prize_pool", config_.prizePool},
            {"room_id", config_.roomId},
            {"player_turn", players_[current_].seat.userId},
            {"turn_time", Seconds(config_.turnTime)},
            {"save_token_time", 0},
            {"max_autoplay_count", config_.maxSkippedTurns},
            {"max_gameplay_time", Seconds(config_.matchTime)},
            {"last_event_time", Seconds(now)},
            {"remaining_time", TurnSecondsLeft(now)},
            {"total_gameplay_time", started ? Seconds(now - playFrom_) : 0},
            {"spectator_count", 0},
            {"board_size", kBoardSize},
            {"is_game_started", started},
            {"last_broadcast_data", lastBroadcast_},
            {"time_left", MatchSecondsLeft(now)},
            {"max_player", static_cast<int>(players_.size())},
            {"active_player_list", players},
            {"home_position", HomePositions(true)}};
}

MatchResult MatchRoom::Result() const {
    MatchResult result{config_.roomId, config_.tournamentId, config_.tournamentType, {}};
    int rank = 0;
    for (const std::size_t k : RankOrder()) {
        const Player& p = players_[k];
        ++rank;
        // Leaving forfeits any prize.
        const bool paid = !p.left && static_cast<std::size_t>(rank) <= config_.prizes.size();
        result.players.push_back(PlayerResult{p.seat.userId, p.seat.username, p.seat.isBot, rank, p.points,
                                              p.kills, paid ? config_.prizes[rank - 1] : 0.0, p.left});
    }
    return result;
}

json MatchRoom::MatchCompleteData(const MatchResult& result) const {
    json players = json::array();
    for (const PlayerResult& p : result.players) {
        players.push_back({{"user_id", p.userId},
                           {"username", p.username},
                           {"profile_picture", players_[*IndexOf(p.userId)].seat.profilePicture},
                           {"points", p.points},
                           {"kill_count", p.killCount},
                           {"rank", p.rank},
                           {"amount_won", p.amountWon}});
    }
    return {{"room_id", result.roomId},
            {"tournament_id", result.tournamentId},
            {"tournament_type", result.tournamentType},
            {"active_player_list", players},
            {"is_game_completed", true}};
}

int MatchRoom::TurnSecondsLeft(Ms now) const {
    // The deadline has a meaning only while a roll or a move is awaited.
    if (!InTurn()) return 0;
    return SecondsUntil(now, turnDeadline_);
}

int MatchRoom::MatchSecondsLeft(Ms now) const {
    if (finalTurns_) return 0;
    // Before play begins the time is measured from playFrom_, so the countdown shows the full
    // match time instead of adding the wait to it. Once the final turns are on, 0 is reported.
    return SecondsUntil(std::max(now, playFrom_), matchEnd_);
}

}  // namespace Zorvik::Server
