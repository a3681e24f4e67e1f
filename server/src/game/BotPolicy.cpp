/*
 * Picks a bot's move by scoring each legal one a single step ahead and keeping the highest score.
 * MoveValue plays the move on a copy of the board, then weighs its outcome and the danger to the
 * token before and after, which IsThreatened judges from the opponents' distances.
 */
#include "game/BotPolicy.h"

namespace Zorvik::Server {

namespace {

constexpr int kCaptureValue = 1000;
constexpr int kHomeValue = 600;
constexpr int kLeaveBaseValue = 400;
constexpr int kDangerValue = 300;
constexpr int kHomeColumnValue = 200;
constexpr int kSafeSquareValue = 100;

int MoveValue(const std::vector<BoardPlayer>& board, std::size_t player, int pawnId, int roll) {
    std::vector<BoardPlayer> after = board;
    const MoveOutcome outcome = ApplyMove(after, player, pawnId, roll);
    int value = outcome.to;
    for (const Capture& capture : outcome.captures) value += kCaptureValue + capture.from;
    if (outcome.reachedHome) value += kHomeValue;
    if (outcome.from == kBasePosition) value += kLeaveBaseValue;
    if (outcome.from <= kLastTrackPosition && outcome.to > kLastTrackPosition) value += kHomeColumnValue;
    if (IsThreatened(board, player, outcome.from)) value += kDangerValue + outcome.from;
    // The copy is asked here, so a hunter this move captured no longer counts. Landing on a
    // threatened 30 costs 330, which cancels the 30 the score started with and leaves -300.
    if (IsThreatened(after, player, outcome.to)) {
        value -= kDangerValue + outcome.to;
    } else if (outcome.to <= kLastTrackPosition && IsSafePosition(outcome.to)) {
        value += kSafeSquareValue;
    }
    return value;
}

}  // namespace

bool IsThreatened(const std::vector<BoardPlayer>& board, std::size_t player, int position) {
    const std::optional<int> square = TrackSquare(board[player].seatNumber, position);
    if (!square || IsSafeSquare(*square)) return false;
    for (std::size_t other = 0; other < board.size(); ++other) {
        if (other == player || !board[other].inPlay) continue;
        for (const int hunter : board[other].pawns) {
            const std::optional<int> from = TrackSquare(board[other].seatNumber, hunter);
            if (!from) continue;
            const int distance = (*square - *from + kTrackSquares) % kTrackSquares;
            // A hunter about to turn into its home column never reaches the square.
            if (distance >= 1 && distance <= 6 && hunter + distance <= kLastTrackPosition) return true;
        }
    }
    return false;
}

int ChooseBotMove(const std::vector<BoardPlayer>& board, std::size_t player, int roll) {
    int best = 0;
    int bestValue = 0;
    for (const int pawnId : LegalMoves(board[player].pawns, roll)) {
        const int value = MoveValue(board, player, pawnId, roll);
        // Scores can be negative, so the first legal move is taken whatever its value. On a tie
        // the earlier one in LegalMoves order stays.
        if (best == 0 || value > bestValue) {
            best = pawnId;
            bestValue = value;
        }
    }
    return best;
}

}  // namespace Zorvik::Server
