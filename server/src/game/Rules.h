#pragma once

#include <array>
#include <optional>
#include <vector>

namespace Zorvik::Server {

// Token positions are counted per house: 0 the base slot, 1 the start square, 2 ... 51 the rest of
// the common track, 52 ... 56 the house's own home column, 57 home.
inline constexpr int kBasePosition = 0;
inline constexpr int kStartPosition = 1;
inline constexpr int kLastTrackPosition = 51;
inline constexpr int kHomePosition = 57;
inline constexpr int kTrackSquares = 52;
// Each seat's start square lies this many common squares after the previous seat's.
inline constexpr int kSeatSpacing = 13;
inline constexpr int kPawnCount = 4;
inline constexpr int kSixesToSkipTurn = 3;

inline constexpr int kStepPoints = 1;
inline constexpr int kCapturePoints = 20;
inline constexpr int kHomePoints = 50;

using PawnPositions = std::array<int, kPawnCount>;

struct BoardPlayer {
    int seatNumber = 1;
    PawnPositions pawns{};
    // A player who left keeps their numbers but no longer stands on the board.
    bool inPlay = true;
};

struct Capture {
    std::size_t player = 0;
    int pawnId = 0;
    int from = 0;
};

struct MoveOutcome {
    int pawnId = 0;
    int from = 0;
    int to = 0;
    std::vector<Capture> captures;
    bool reachedHome = false;
};

// The common-track square (0 ... 51, seat 1's start is 0) of a position, none off the common track.
std::optional<int> TrackSquare(int seatNumber, int position);
bool IsSafeSquare(int trackSquare);
// Safe for a token of any house: the base, the home column and home, and the safe track squares.
bool IsSafePosition(int position);

// Where a token at `position` ends with `roll`, none when it cannot move.
std::optional<int> Destination(int position, int roll);
// Pawn ids (1 ... 4) that may move with `roll`, ascending.
std::vector<int> LegalMoves(const PawnPositions& pawns, int roll);
bool AllHome(const PawnPositions& pawns);

// Moves the pawn of `player` (which must be a legal move) and sends every opponent token on the
// landing square back to its start square, unless the square is safe.
MoveOutcome ApplyMove(std::vector<BoardPlayer>& board, std::size_t player, int pawnId, int roll);

// Points the mover gains by an outcome; a captured token's owner loses CapturePenalty of its old position.
int MovePoints(const MoveOutcome& outcome);
int CapturePenalty(int capturedFrom);
// The roll earns another turn: a six, a capture or a token reaching home.
bool EarnsBonusTurn(const MoveOutcome& outcome, int roll);

}  // namespace Zorvik::Server
