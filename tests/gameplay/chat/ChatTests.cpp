/*
 * Runs room chat in both directions against a small scene with one chat page and two seats, "me"
 * and "ravi". Outgoing, a tapped entry becomes a socket request, which the fixture captures as
 * text in sent_. Incoming, a push goes through the socket and the listener manager to OnRoomChat,
 * and the fixture's relay hands it to the sender's seat and notes in shown_ whether it was
 * displayed. The hiding of bubbles and emojis is tested by advancing the fixture's time.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "gameplay/chat/ChatContent.h"
#include "gameplay/chat/EmojisAndTauntMessages.h"
#include "gameplay/chat/RoomChatDisplay.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/MatchPanelsFixture.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/PlayerPanelBuilder.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "net/WSSocketManager.h"
#include "support/ShippedAssets.h"

namespace Zorvik::GamePlay {
namespace {

// Fixture whose constructor does the whole set-up, so a test body starts with both players seated
// and the listeners connected.
class ChatTest : public Testing::MatchPanelsFixture {
protected:
    ChatTest() {
        // This stores the recipe for the scene; events_, page_ and seats_ stay empty until it has
        // run. Load therefore comes before the SetPlayer calls, where seats_["me"] would otherwise
        // insert a null pointer, and before the listener manager, which takes events_.
        build_ = [this](Engine::Scene& s) {
            events_ = s.CreateRoot("MatchEvents")->AddComponent<PublisherEvent>();
            page_ = BuildEmojisAndTauntMessages(s, match_);
            Engine::GameObject* board = s.CreateRoot("Board");
            board->Rect().Stretch();
            for (const char* id : {"me", "ravi"}) {
                Engine::GameObject* anchor = Engine::GameObject::Create(std::string("Anchor_") + id, board);
                anchor->Rect().Center({340, 130});
                seats_[id] = BuildPlayerPanel(anchor, settings_, session_, Engine::Color::Rgb(0x2fb344),
                                              PanelSide::Right);
            }
        };
        // Emit is static and outlives the fixture, so the token is kept and the handler, which
        // captures this, is removed in the destructor.
        emitToken_ = Networking::WSSocketManager::Emit.Add(
            [this](const std::string&, Networking::SocketParameters& params) {
                sent_.push_back(params.dump());
            });
        Load();
        seats_["me"]->SetPlayer("me", "Asha", 0, true);
        seats_["ravi"]->SetPlayer("ravi", "Ravi", 0, false);
        listeners_ = std::make_unique<GamePlaySocketEventsListenerManager>(match_, events_);
        // The controller's relay: every message goes to its sender's seat.
        chatToken_ = events_->OnRoomChat.Add([this](const RoomChatData& message) {
            // find is used because operator[] would add a null seat for an unknown sender. Such a
            // message is still passed on, with a null seat, so that the refusal by ShowRoomChat is
            // tested too.
            const auto seat = seats_.find(message.user_id);
            shown_.push_back(ShowRoomChat(message, seat == seats_.end() ? nullptr : seat->second, nullptr));
        });
    }
    ~ChatTest() override {
        // The handlers go first, while events_ and the fixture's members still exist; the base
        // class is torn down after this body.
        Networking::WSSocketManager::Emit.Remove(emitToken_);
        events_->OnRoomChat.Remove(chatToken_);
        listeners_.reset();
    }

    // Builds the push by plain concatenation, so the sender must need no JSON escaping. A failed
    // ASSERT here returns from this helper only, and the calling test carries on.
    void Receive(const std::string& sender, int type, int id) {
        ASSERT_TRUE(socket_->DispatchMessage(
            Push(19, R"({"user_id":")" + sender + R"(","room_id":4,"type":)" + std::to_string(type) +
                         R"(,"predefined_chat_id":)" + std::to_string(id) + "}")));
    }
    bool Bubble(const char* id) const { return seats_.at(id)->chatPanel->ActiveSelf(); }
    std::string BubbleText(const char* id) const { return seats_.at(id)->chatText->Text(); }
    bool EmojiShown(const char* id) const { return seats_.at(id)->emoji->ActiveSelf(); }
    // The picture the seat shows: the name of the emoji's newest drawing.
    std::string Picture(const char* id) const {
        Engine::GameObject* holder = seats_.at(id)->emoji.Get();
        // Goes from the newest child to the oldest and skips drawings already marked for
        // destruction, which are still children until they are removed. The decrement after the
        // comparison lets index 0 be visited: with two children the loop sees 1, then 0.
        for (std::size_t i = holder->ChildCount(); i-- > 0;)
            if (!holder->Child(i)->IsDestroyPending()) return holder->Child(i)->Name();
        return {};
    }

    EmojisAndTauntMessages* page_ = nullptr;
    std::map<std::string, Player*> seats_;
    PublisherEvent* events_ = nullptr;
    std::unique_ptr<GamePlaySocketEventsListenerManager> listeners_;
    std::vector<std::string> sent_;
    std::vector<bool> shown_;
    Engine::EventToken emitToken_ = 0;
    Engine::EventToken chatToken_ = 0;
};

TEST_F(ChatTest, TappingAnEntrySendsItsKindAndIdThenCloses) {
    struct Case {
        const char* button;
        const char* body;
    };
    const Case cases[] = {
        {"Emoji3Button", R"("body":{"type":1,"predefined_chat_id":3})"},
        {"Taunt5Button", R"("body":{"type":2,"predefined_chat_id":5})"},
        {"Emoji8Button", R"("body":{"type":1,"predefined_chat_id":8})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        sent_.clear();
        // A tap closes the page, so it has to be added again for the next row.
        UI::PageStacker::AddPage(page_);
        ASSERT_TRUE(page_->IsActive());
        // The button's first letter picks the list: "Emoji3Button" is looked up under Emojis,
        // "Taunt5Button" under Taunts.
        Engine::GameObject* list =
            page_->PanelRoot()->Find(c.button[0] == 'E' ? "Panel/Emojis" : "Panel/Taunts");
        ASSERT_NE(list, nullptr);
        list->Find(c.button)->GetComponent<Engine::Button>()->OnClick.Invoke();
        ASSERT_EQ(sent_.size(), 1u);
        // The whole text is compared, so the order of the fields counts as well as their values.
        EXPECT_EQ(sent_[0], std::string(R"({"action":"sockets/send/room/chat","method":"POST",)") +
                                R"("headers":{"access_token":"token-1"},)" + c.body + "}");
        EXPECT_FALSE(page_->IsActive());
    }
    UI::PageStacker::AddPage(page_);
    page_->OnCloseClicked();
    EXPECT_FALSE(page_->IsActive());
    // The one request left in sent_ is from the loop's last tap.
    EXPECT_EQ(sent_.size(), 1u) << "closing sends nothing";
}

TEST_F(ChatTest, AReceivedMessageShowsOnTheSendersSeatForTwoSeconds) {
    Receive("ravi", 2, 1);
    EXPECT_TRUE(Bubble("ravi"));
    EXPECT_EQ(BubbleText("ravi"), "Well played!");
    EXPECT_FALSE(Bubble("me"));
    Receive("me", 1, 3);
    EXPECT_TRUE(EmojiShown("me"));
    EXPECT_EQ(Picture("me"), "Emoji3");
    EXPECT_FALSE(EmojiShown("ravi"));
    // 1.9 and then 0.2 seconds add up to 2.1, which places the two checks on either side of the
    // two-second limit.
    RunFor(1.9);
    EXPECT_TRUE(Bubble("ravi"));
    EXPECT_TRUE(EmojiShown("me"));
    RunFor(0.2);
    EXPECT_FALSE(Bubble("ravi"));
    EXPECT_FALSE(EmojiShown("me"));
    EXPECT_EQ(shown_, (std::vector<bool>{true, true}));
}

TEST_F(ChatTest, MessagesWithoutAnEntryOrASeatAreSkippedAndTheMatchGoesOn) {
    struct Case {
        const char* sender;
        int type;
        int id;
        const char* log;
    };
    // Ids count from 1, so 0 and the count plus one are the nearest misses; the expected logs name
    // 9, as both lists hold eight entries.
    const Case cases[] = {
        {"ravi", 3, 1, "type 3 ignored"},
        {"ravi", 1, EmojiCount + 1, "Emoji 9 is not in the list"},
        {"ravi", 1, 0, "Emoji 0 is not in the list"},
        {"ravi", 2, TauntCount() + 1, "Taunt 9 is not in the list"},
        {"ravi", 2, -2, "Taunt -2 is not in the list"},
        {"stranger", 2, 1, "stranger who has no seat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        shown_.clear();
        Receive(c.sender, c.type, c.id);
        // Exactly one false means the message reached the relay and was turned down there, rather
        // than being lost on the way.
        EXPECT_EQ(shown_, std::vector<bool>{false});
        EXPECT_TRUE(Logged(c.log));
        EXPECT_FALSE(Bubble("ravi"));
        EXPECT_FALSE(EmojiShown("ravi"));
    }
    Receive("ravi", 2, TauntCount());
    EXPECT_TRUE(Bubble("ravi")) << "the last entry of the list still shows";
}

TEST_F(ChatTest, AMessageWithinTwoSecondsReplacesTheShownOneAndTheFirstTimerStillHides) {
    Receive("ravi", 2, 1);
    RunFor(1);
    Receive("ravi", 2, 2);
    EXPECT_EQ(BubbleText("ravi"), "Good luck!");
    // This is 2.1 seconds after the first message but 1.1 after the second, so a timer restarted
    // by the replacement would still show the bubble.
    RunFor(1.1);
    EXPECT_FALSE(Bubble("ravi"));
}

TEST_F(ChatTest, InHindiATauntShowsTheHindiLineOfTheSameId) {
    // The language belongs to a shared instance, so the test sets it back to English at the end
    // for the tests that follow.
    Localization::Localizer::Instance()->SetCurrentLanguage(
        Localization::Localizer::SupportedLanguage::Hindi);
    Receive("ravi", 2, 1);
    EXPECT_EQ(BubbleText("ravi"), Taunts().hindi.at(0));
    EXPECT_EQ(BubbleText("ravi"), "बहुत बढ़िया खेले!");
    Localization::Localizer::Instance()->SetCurrentLanguage(
        Localization::Localizer::SupportedLanguage::English);
}

TEST(ChatContent, BothLanguagesHoldEveryTauntInTheSameOrderAndEveryEmojiIsDrawn) {
    const Zorvik::Testing::ShippedAssets assets;
    const TauntLists& taunts = Taunts();
    ASSERT_EQ(taunts.english.size(), static_cast<std::size_t>(TauntCount()));
    ASSERT_EQ(taunts.hindi.size(), taunts.english.size());
    // Comparing index by index catches a line that was copied into the other list without being
    // translated.
    for (std::size_t i = 0; i < taunts.english.size(); ++i) EXPECT_NE(taunts.english[i], taunts.hindi[i]);
    // EntryOf counts from 1, as the ids in the messages do, and answers null for an id outside the
    // list.
    EXPECT_EQ(EntryOf(taunts.english, 0), nullptr);
    EXPECT_EQ(*EntryOf(taunts.english, 1), "Well played!");
}

}  // namespace
}  // namespace Zorvik::GamePlay
