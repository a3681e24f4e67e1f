#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/BotPolicy.h"

namespace Zorvik::Server {
namespace {

TEST(BotPolicyTest, ChoosesTheMoveThatMatters) {
    struct Case {
        std::string name;
        std::vector<BoardPlayer> board;
        int roll;
        int pawnId;
    };
    // The bot is always seat 1; seat 3's position p stands on seat 1's position p - 26 (or p + 26).
    const Case cases[] = {
        {"capture beats progress", {{1, {5, 40, 0, 0}}, {3, {34, 0, 0, 0}}}, 3, 1},
        {"home beats progress", {{1, {10, 54, 0, 0}}, {3, {0, 0, 0, 0}}}, 3, 2},
        {"out of the base on a six", {{1, {20, 0, 57, 57}}, {3, {0, 0, 0, 0}}}, 6, 2},
        // Token 1 at 20 has a hunter three squares behind; the star at 22 is out of reach.
        {"run from a hunter to safety", {{1, {20, 30, 0, 0}}, {3, {43, 0, 0, 0}}}, 2, 1},
        // Token 1 would land two squares ahead of the hunter at seat 1's position 4.
        {"do not step in front of a hunter", {{1, {3, 30, 0, 0}}, {3, {30, 0, 0, 0}}}, 3, 2},
        {"otherwise the most advanced token", {{1, {10, 30, 0, 0}}, {3, {0, 0, 0, 0}}}, 3, 2},
        {"only move", {{1, {55, 0, 0, 0}}, {3, {0, 0, 0, 0}}}, 2, 1},
        {"no move", {{1, {0, 0, 0, 0}}, {3, {30, 0, 0, 0}}}, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseBotMove(c.board, 0, c.roll), c.pawnId) << c.name;
    }
}

TEST(BotPolicyTest, ThreatIsOneRollBehindOnTheTrack) {
    struct Case {
        std::string name;
        int hunter;
        int target;
        bool threatened;
    };
    // Hunter on seat 3, target on seat 1: seat 3's position p is seat 1's position p - 26.
    const Case cases[] = {
        {"one behind", 33, 8, true},
        {"six behind", 28, 8, true},
        {"seven behind", 27, 8, false},
        {"ahead", 35, 8, false},
        {"target on a star", 31, 9, false},
        {"target in the base", 30, 0, false},
        {"target in its home column", 50, 53, false},
        {"hunter turns home before the square", 50, 26, false},
        {"hunter reaches its last track square", 48, 25, true},
    };
    for (const Case& c : cases) {
        const std::vector<BoardPlayer> board = {{1, {c.target, 0, 0, 0}}, {3, {c.hunter, 0, 0, 0}}};
        EXPECT_EQ(IsThreatened(board, 0, c.target), c.threatened) << c.name;
    }
}

}  // namespace
}  // namespace Zorvik::Server
