/*
 * Holds the board arithmetic of the match: where a token lands, which moves are legal, what a move
 * captures and what it scores. Positions are relative to a house, and TrackSquare turns them into
 * shared squares so that tokens of different houses can be compared. ApplyMove changes the board
 * and returns an outcome, from which MovePoints and EarnsBonusTurn work without looking at the
 * board again.
 */
#include "game/Rules.h"

#include <algorithm>

namespace Zorvik::Server {

std::optional<int> TrackSquare(int seatNumber, int position) {
    if (position < kStartPosition || position > kLastTrackPosition) return std::nullopt;
    // Seat 3 at position 30 gives (26 + 30 - 1) % 52 = 3, past the wrap of the track.
    return (kSeatSpacing * (seatNumber - 1) + position - kStartPosition) % kTrackSquares;
}

bool IsSafeSquare(int trackSquare) {
    // Every start square and the star eight squares after it.
    const int offset = trackSquare % kSeatSpacing;
    return offset == 0 || offset == 8;
}

bool IsSafePosition(int position) {
    if (position < kStartPosition || position > kLastTrackPosition) return true;
    // Seat 1 can stand for any house: seats lie 13 squares apart, so the offset within 13 that
    // decides safety is the same for all.
    return IsSafeSquare(*TrackSquare(1, position));
}

std::optional<int> Destination(int position, int roll) {
    if (roll < 1 || roll > 6 || position < kBasePosition || position >= kHomePosition) return std::nullopt;
    if (position == kBasePosition) {
        if (roll == 6) return kStartPosition;
        return std::nullopt;
    }
    // Home needs an exact roll: from 54 a 3 reaches 57, while a 4 cannot move.
    if (position + roll > kHomePosition) return std::nullopt;
    return position + roll;
}

std::vector<int> LegalMoves(const PawnPositions& pawns, int roll) {
    std::vector<int> moves;
    for (int k = 0; k < kPawnCount; ++k) {
        if (Destination(pawns[k], roll)) moves.push_back(k + 1);
    }
    return moves;
}

bool AllHome(const PawnPositions& pawns) {
    return std::all_of(pawns.begin(), pawns.end(), [](int p) { return p >= kHomePosition; });
}

MoveOutcome ApplyMove(std::vector<BoardPlayer>& board, std::size_t player, int pawnId, int roll) {
    BoardPlayer& mover = board[player];
    MoveOutcome outcome;
    outcome.pawnId = pawnId;
    outcome.from = mover.pawns[pawnId - 1];
    outcome.to = Destination(outcome.from, roll).value_or(outcome.from);
    mover.pawns[pawnId - 1] = outcome.to;
    outcome.reachedHome = outcome.to == kHomePosition;

    const std::optional<int> square = TrackSquare(mover.seatNumber, outcome.to);
    if (!square || IsSafeSquare(*square)) return outcome;
    for (std::size_t other = 0; other < board.size(); ++other) {
        if (other == player || !board[other].inPlay) continue;
        for (int k = 0; k < kPawnCount; ++k) {
            int& position = board[other].pawns[k];
            // Tokens in the base or home column have no square, so they never equal the landing
            // square, which has one here.
            if (TrackSquare(board[other].seatNumber, position) != square) continue;
            // The old position is recorded before it is overwritten, because CapturePenalty is
            // worked out from it.
            outcome.captures.push_back({other, k + 1, position});
            position = kStartPosition;
        }
    }
    return outcome;
}

int MovePoints(const MoveOutcome& outcome) {
    // Leaving the base counts as one step. A six from 10 to 16 that captures one token scores 6 +
    // 20 = 26.
    const int steps = (outcome.to - outcome.from) * kStepPoints;
    const int captures = static_cast<int>(outcome.captures.size()) * kCapturePoints;
    return steps + captures + (outcome.reachedHome ? kHomePoints : 0);
}

int CapturePenalty(int capturedFrom) { return (capturedFrom - kStartPosition) * kStepPoints; }

bool EarnsBonusTurn(const MoveOutcome& outcome, int roll) {
    return roll == 6 || !outcome.captures.empty() || outcome.reachedHome;
}

}  // namespace Zorvik::Server
