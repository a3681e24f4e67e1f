/*
 * Builds push frames with FramePush and checks them from two sides: ClientReadsEventType scans the
 * raw text as the client does, and a JSON parse checks the fields. The scan takes the first
 * "eventType" in the text, so the place of that key in the frame matters as much as its value.
 */
#include <gtest/gtest.h>

#include "PushHub.h"

namespace Zorvik::Server {
namespace {

// The client reads the event number as the text between the first ":" after "eventType" and the next ",".
int ClientReadsEventType(const std::string& text) {
    const auto at = text.find("eventType");
    const auto colon = text.find(':', at);
    const auto comma = text.find(',', colon);
    std::string number = text.substr(colon + 1, comma - colon - 1);
    const auto first = number.find_first_not_of(" \"\n,:");
    const auto last = number.find_last_not_of(" \"\n,:");
    return std::stoi(number.substr(first, last - first + 1));
}

TEST(PushFrameTest, TheEventNumberIsReadableTheWayTheClientScansIt) {
    // Two payloads contain "eventType" themselves. Were data written ahead of the real key, as the
    // sorted keys of nlohmann::json would have it, the last case would read 99 instead of 2.
    const struct {
        int type;
        nlohmann::json data;
        const char* name;
    } cases[] = {
        {18, {{"user_id", "eventType"}, {"amount_added", 1}}, "WalletBalanceUpdated"},
        {13, {{"tournament_id", 4}, {"joined_player_count", 2}}, "TournamentDataUpdate"},
        {20, nlohmann::json::object(), "UpdateAvailable"},
        {2, {{"z", {{"eventType", 99}}}}, "GameStart"},
    };
    for (const auto& c : cases) {
        const std::string text = FramePush(c.type, c.data);
        EXPECT_EQ(ClientReadsEventType(text), c.type) << text;
        const nlohmann::json parsed = nlohmann::json::parse(text);
        EXPECT_EQ(parsed["event_name"], c.name);
        EXPECT_EQ(parsed["socketData"]["eventType"], c.type);
        EXPECT_EQ(parsed["socketData"]["data"], c.data);
    }
}

TEST(PushFrameTest, TheRoomStateNamesItsTagEventData) {
    const nlohmann::json parsed = nlohmann::json::parse(FramePush(9, {{"room_id", 3}}));
    // Type 9 carries its tag under "event_data" in place of "event_name".
    EXPECT_EQ(parsed["event_data"], "RoomStateResponse");
    EXPECT_FALSE(parsed.contains("event_name"));
}

}  // namespace
}  // namespace Zorvik::Server
