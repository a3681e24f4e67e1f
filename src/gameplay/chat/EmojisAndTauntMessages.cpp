/*
 * Builds a match's chat page in code and sends the entry that a player taps.
 * BuildEmojisAndTauntMessages creates the page component, then the backdrop that serves as its
 * panel root, then one button per emoji and per taunt line, each bound to its 1-based id. A click
 * reaches OnEmojiClicked or OnTauntMessagesClicked, which hands the id to the sender made in Awake
 * and then takes the page off the page stack.
 */
#include "gameplay/chat/EmojisAndTauntMessages.h"

#include <string>

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "gameplay/chat/ChatContent.h"
#include "gameplay/chat/ChatMessage.h"
#include "gameplay/panels/PanelHelpers.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::GamePlay {

// Only a reference is kept, so the match state must outlive the page.
EmojisAndTauntMessages::EmojisAndTauntMessages(const MatchState& match) : match_(match) {}
// Defined here because the unique_ptr members need the complete sender types to delete them, and
// the header only declares those types.
EmojisAndTauntMessages::~EmojisAndTauntMessages() = default;

void EmojisAndTauntMessages::Awake() {
    emojiMessage_ = std::make_unique<EmojiMessage>(match_);
    tauntMessage_ = std::make_unique<PredefinedTauntMessage>(match_);
}

void EmojisAndTauntMessages::OnEmojiClicked(int id) {
    // Without a sender, as before Awake has run, nothing is sent, yet the page still closes.
    if (emojiMessage_) emojiMessage_->SendToServer(id);
    OnCloseClicked();
}

void EmojisAndTauntMessages::OnTauntMessagesClicked(int id) {
    if (tauntMessage_) tauntMessage_->SendToServer(id);
    OnCloseClicked();
}

void EmojisAndTauntMessages::OnCloseClicked() { UI::PageStacker::RemovePage(this); }

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

constexpr Vec2 SheetSize{700, 700};
constexpr int PageOrder = 32;

// The lip is the tile colour taken 30% towards black and shifted by 5, which leaves a darker edge
// beside the face. The face is the part that takes the pointer.
UI::CustomButton* Tile(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset, Color color,
                       float radius) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    UI::AddDecor(object, "Lip", size, {0, 5}, Color::Lerp(color, Color::Black(), 0.3f),
                 ImageShape::RoundedRect, radius);
    Image* face = UI::AddDecor(object, "Face", size, {}, color, ImageShape::RoundedRect, radius);
    face->raycastTarget = true;
    return object->AddComponent<UI::CustomButton>();
}

void Bind(UI::CustomButton* button, EmojisAndTauntMessages* page, void (EmojisAndTauntMessages::*method)(int),
          int id) {
    // The button holds a Ref instead of the raw pointer, so a click after the page is destroyed
    // finds null and does nothing.
    const Engine::Ref<EmojisAndTauntMessages> self(page);
    button->OnClick.Add([self, method, id] {
        if (EmojisAndTauntMessages* live = self.Get()) (live->*method)(id);
    });
}

}  // namespace

EmojisAndTauntMessages* BuildEmojisAndTauntMessages(Engine::Scene& scene, const MatchState& match) {
    GameObject* holder = scene.CreateRoot("EmojisAndTauntMessages");
    holder->Rect().Stretch();
    holder->AddComponent<Engine::Canvas>()->sortingOrder = PageOrder;
    auto* page = holder->AddComponent<EmojisAndTauntMessages>(match);

    GameObject* backdrop = GameObject::Create("Backdrop", holder);
    backdrop->Rect().Stretch();
    backdrop->AddComponent<Image>()->color = Color::Rgb(0x07021a, 0.55f);
    page->panelRoot = backdrop;

    GameObject* panel = GameObject::Create("Panel", backdrop);
    panel->Rect().Anchor({0.5f, 1}, SheetSize, {0, 20});
    Image* card =
        UI::AddDecor(panel, "Card", SheetSize, {}, Color::Rgb(0x22105a), ImageShape::RoundedRect, 44);
    card->borderColor = UI::Gold;
    card->borderWidth = 5;
    card->raycastTarget = true;
    AddLocalizedText(panel, "Title", "CHAT_TITLE", {300, 60}, {0, -SheetSize.y / 2 + 50}, 44, UI::Gold, true);

    UI::CustomButton* close =
        Tile(panel, "CloseButton", {64, 64}, {SheetSize.x / 2 - 56, -SheetSize.y / 2 + 50}, UI::Red, 32);
    // Two bars turned 45 degrees either way cross into an X.
    for (const float degrees : {45.f, -45.f}) {
        Image* bar = UI::AddDecor(close->gameObject(), "Cross", {34, 7}, {}, Color::White(),
                                  ImageShape::RoundedRect, 3);
        bar->gameObject()->Rect().rotation = degrees;
    }
    close->OnClick.Add([ref = Engine::Ref<EmojisAndTauntMessages>(page)] {
        if (EmojisAndTauntMessages* live = ref.Get()) live->OnCloseClicked();
    });

    GameObject* emojis = GameObject::Create("Emojis", panel);
    emojis->Rect().Center({640, 260}, {0, -130});
    AddLocalizedText(emojis, "Caption", "CHAT_EMOJIS", {300, 34}, {-170, -130}, 26, Color::Rgb(0xcfc6ff),
                     true)
        ->alignment = Engine::TextAlign::Left;
    // Four columns 156 apart, rows 118 apart: id 6 gives column 5 % 4 = 1 and row 5 / 4 = 1, so
    // its tile sits at (-234 + 156, -40 + 118) = (-78, 78).
    for (int id = 1; id <= EmojiCount; ++id) {
        const int column = (id - 1) % 4;
        const int row = (id - 1) / 4;
        UI::CustomButton* tile =
            Tile(emojis, "Emoji" + std::to_string(id) + "Button", {128, 100},
                 {-234 + static_cast<float>(column) * 156, -40 + static_cast<float>(row) * 118},
                 Color::Rgb(0x35207a), 22);
        BuildEmojiPicture(tile->gameObject(), id, 80);
        Bind(tile, page, &EmojisAndTauntMessages::OnEmojiClicked, id);
    }

    GameObject* taunts = GameObject::Create("Taunts", panel);
    taunts->Rect().Center({640, 300}, {0, 170});
    AddLocalizedText(taunts, "Caption", "CHAT_MESSAGES", {300, 34}, {-170, -150}, 26, Color::Rgb(0xcfc6ff),
                     true)
        ->alignment = Engine::TextAlign::Left;
    const auto keys = TauntKeys();
    // Two columns: id 8 falls in column 1, row 3, at (158, 108). TauntCount() must not exceed the
    // number of keys, because the span index id - 1 is not checked.
    for (int id = 1; id <= TauntCount(); ++id) {
        const int column = (id - 1) % 2;
        const int row = (id - 1) / 2;
        UI::CustomButton* line =
            Tile(taunts, "Taunt" + std::to_string(id) + "Button", {306, 58},
                 {-158 + static_cast<float>(column) * 316, -96 + static_cast<float>(row) * 68},
                 Color::White(), 29);
        Engine::Label* text =
            AddLocalizedText(line->gameObject(), "Label", keys[static_cast<std::size_t>(id) - 1], {284, 50},
                             {}, 26, UI::Ink, true);
        text->minFontSize = 16;
        Bind(line, page, &EmojisAndTauntMessages::OnTauntMessagesClicked, id);
    }
    // Only the backdrop is hidden; the holder stays active, so the page component is not switched
    // off with it.
    backdrop->SetActive(false);
    return page;
}

}  // namespace Zorvik::GamePlay
