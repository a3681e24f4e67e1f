/*
 * Builds the result page of a match as a tree of objects on a canvas of its own and hands its
 * changeable parts to GameOverPanel through that component's fields. BuildGameOverPanel lays out
 * emblem, ribbon, card, prize and buttons, leaves the row holder empty and returns the page
 * hidden. BuildResultRow makes one player's row under a given parent and stores its labels, still
 * without text, in a PlayerItem. Offsets count from the centre or an anchor, with y growing
 * downwards. Header and rows share the same column centres and width so that they line up.
 */
#include "art/SplashArt.h"
#include "engine/Graphic.h"
#include "engine/SpriteFactory.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/PanelHelpers.h"
#include "gameplay/results/GameOverPanel.h"
#include "gameplay/results/GameOverRows.h"
#include "gameplay/results/PlayerItem.h"
#include "l10n/BaseLocText.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Label;
using Engine::TextAlign;
using Engine::Vec2;
using UI::AddDecor;
using UI::AddText;

constexpr int PageOrder = 50;
constexpr float CardWidth = 660;
constexpr float RowHeight = 84;
// Height and gap together give a step of 94 from one row to the next.
constexpr float RowGap = 10;
// Column centres across the card, left to right: rank, name, score, kills, prize.
constexpr float Columns[] = {-270, -120, 60, 150, 250};

// The static is made on first use and then shared by the prize cells and the amount pill.
const Engine::SpritePtr& CoinSprite() {
    static const Engine::SpritePtr coin = Engine::SpriteFactory::Circle(48, UI::Gold, "RupeeCoin");
    return coin;
}

// One line of text that shrinks instead of wrapping: at size 30 a long name can go down to 16.5.
// The box is 20 lower than the row, so 64 high.
Label* Cell(GameObject* row, const char* name, float x, float width, float size, Color color, bool bold,
            TextAlign align = TextAlign::Center) {
    Label* label = AddText(row, name, "", {width, RowHeight - 20}, {x, 0}, size, color, bold);
    label->alignment = align;
    label->autoSize = true;
    label->minFontSize = size * 0.55f;
    label->wrap = false;
    return label;
}

UI::CustomButton* IconButton(GameObject* parent, const char* name, Vec2 offset, Color color,
                             const char* glyph) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center({96, 96}, offset);
    // The darker disc sits 6 lower than the face, so its edge shows underneath and gives the
    // button depth.
    AddDecor(object, "Lip", {96, 96}, {0, 6}, Color::Lerp(color, Color::Black(), 0.35f), ImageShape::Circle);
    Image* face = AddDecor(object, "Face", {96, 96}, {}, color, ImageShape::Circle);
    face->borderColor = Color::Lerp(color, Color::White(), 0.4f);
    face->borderWidth = 3;
    // The face is the part that takes the pointer, so it has to be a raycast target for the button
    // to be clicked.
    face->raycastTarget = true;
    AddText(object, "Glyph", glyph, {80, 80}, {0, -2}, 46, Color::White(), true);
    return object->AddComponent<UI::CustomButton>();
}

void BuildRays(GameObject* parent, Vec2 at) {
    GameObject* rays = GameObject::Create("GlowRaysAndStars", parent);
    rays->Rect().Center({560, 560}, at);
    // Each bar runs through the centre and shows on both sides of it, so 12 bars at 0, 15 … 165
    // degrees make 24 rays around the full circle.
    for (int i = 0; i < 12; ++i) {
        Image* ray = AddDecor(rays, "Ray", {46, 560}, {}, Color::Rgb(0xffe082, 0.16f), ImageShape::Rect);
        ray->gameObject()->Rect().rotation = static_cast<float>(i) * 15;
    }
    // One star sprite serves all the sparkles.
    const auto star = Engine::SpriteFactory::Star(48, Color::Rgb(0xfff3c4), 4, "Sparkle");
    constexpr Vec2 sparkles[] = {{-210, -120}, {220, -80}, {-170, 150}, {190, 170}, {0, -240}, {-250, 30}};
    for (const Vec2 where : sparkles) {
        Image* sparkle = AddDecor(rays, "Star", {30, 30}, where, Color::White());
        sparkle->sprite = star;
        // Yoyo plays the shrinking to 0.4 back again, so a sparkle swells and fades in size
        // instead of jumping back.
        Engine::Tween::Scale(sparkle->gameObject(), 0.4f, 0.7f).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    rays->SetActive(false);
}

// A gold-edged ribbon with its headline across the middle.
Image* BuildRibbon(GameObject* parent, Vec2 at, GameOverPanel& page) {
    // Besides returning the band, this fills three fields of the page: both ribbon sprites and the
    // headline label. The sprites have the same size and corner radius, so either fits the band
    // without a change of layout.
    GameObject* holder = GameObject::Create("Ribbon", parent);
    holder->Rect().Center({600, 110}, at);
    page.ribbonWonSpite = Engine::SpriteFactory::RoundedRect(560, 110, 30, Color::Rgb(0xe53935), "RibbonWon");
    page.ribbonLostSprite =
        Engine::SpriteFactory::RoundedRect(560, 110, 30, Color::Rgb(0x546e7a), "RibbonLost");
    Image* band = AddDecor(holder, "Band", {560, 110}, {}, Color::White(), ImageShape::RoundedRect, 30);
    // The band starts with the won sprite; the lost one is only stored on the page.
    band->sprite = page.ribbonWonSpite;
    band->borderColor = UI::Gold;
    band->borderWidth = 5;
    AddDecor(holder, "Sheen", {520, 10}, {0, -36}, Color::Rgb(0xffffff, 0.25f), ImageShape::RoundedRect, 5);
    Label* headline = AddText(holder, "ResultText", "", {500, 80}, {0, -2}, 50, Color::White(), true);
    headline->outlineColor = Color::Rgb(0x3e0d0d);
    headline->outlineWidth = 4;
    headline->autoSize = true;
    headline->minFontSize = 28;
    page.resultLabel = headline;
    return band;
}

}  // namespace

// Returns null without a parent. The index starts at 0 while the object names start at 1: index 2
// makes "Row3" at an offset of 2 * 94 = 188. The index is not limited here, but the holder made by
// BuildGameOverPanel has room for 0 to 3.
PlayerItem* BuildResultRow(GameObject* parent, int index) {
    if (!parent) return nullptr;
    GameObject* row = GameObject::Create("Row" + std::to_string(index + 1), parent);
    row->Rect().Anchor({0.5f, 0}, {CardWidth - 40, RowHeight},
                       {0, static_cast<float>(index) * (RowHeight + RowGap)});
    auto* item = row->AddComponent<PlayerItem>();
    item->badgeSprites = RankBadgeSprites();
    AddDecor(row, "Back", {CardWidth - 40, RowHeight}, {}, Color::Rgb(0x2d1873), ImageShape::RoundedRect, 22);
    Image* highlight = AddDecor(row, "GreenPanel", {CardWidth - 40, RowHeight}, {}, Color::Rgb(0x1b8f4c),
                                ImageShape::RoundedRect, 22);
    highlight->borderColor = Color::Rgb(0x7dffb0);
    highlight->borderWidth = 3;
    // The highlight has the exact size of the back and starts hidden, so a new row looks plain
    // until greenPanel is switched on.
    highlight->gameObject()->SetActive(false);
    item->greenPanel = highlight->gameObject();

    Image* badge = AddDecor(row, "Badge", {60, 60}, {Columns[0], 0}, Color::White());
    badge->borderColor = Color::Rgb(0x12073a, 0.5f);
    badge->shape = ImageShape::Circle;
    item->badgeIcon = badge;
    // The number is a child of the badge, so it moves and hides together with it.
    item->badgeNumber = AddText(badge->gameObject(), "Number", "", {56, 56}, {0, -1}, 32, UI::Ink, true);
    // The centre moves from -120 to -100, so the 220 wide cell runs from -210 to 10: 30 clear of
    // the badge, which ends at -240, and 5 short of the score cell, which starts at 15.
    item->playerName = Cell(row, "Name", Columns[1] + 20, 220, 30, Color::White(), true, TextAlign::Left);
    item->playerScore = Cell(row, "Score", Columns[2], 90, 32, Color::White(), true);
    item->playerKillCount = Cell(row, "Kills", Columns[3], 80, 32, Color::Rgb(0xff8a80), true);
    Label* prize = Cell(row, "Prize", Columns[4], 140, 30, UI::Gold, true);
    prize->inlineSprites = {CoinSprite()};
    item->prize = prize;
    return item;
}

// The component sits on the holder and all the visible parts under "Page". Hiding the page
// therefore switches off panelRoot alone and leaves the holder with its GameOverPanel active.
GameOverPanel* BuildGameOverPanel(Engine::Scene& scene, MatchState& match) {
    GameObject* holder = scene.CreateRoot("GameOverPanel");
    holder->Rect().Stretch();
    holder->AddComponent<Engine::Canvas>()->sortingOrder = PageOrder;
    auto* page = holder->AddComponent<GameOverPanel>(match);

    GameObject* root = GameObject::Create("Page", holder);
    root->Rect().Stretch();
    page->panelRoot = root;
    GameObject* backdrop = GameObject::Create("Backdrop", root);
    backdrop->Rect().Stretch();
    auto* gradient = backdrop->AddComponent<Art::Gradient>();
    gradient->stops = {Color::Rgb(0x2a0f6b), Color::Rgb(0x170849), Color::Rgb(0x0c0430)};

    // Rays, glow and crown share this centre, so they stay concentric when it is moved.
    constexpr Vec2 Emblem{0, -450};
    BuildRays(root, Emblem);
    // Looked up by name, so the string has to match the one given in BuildRays.
    page->glowRaysAndStars = root->Find("GlowRaysAndStars");
    // Both glows are made up front and kept on the page; the image starts with the yellow one,
    // just as the crown below starts with the gold one.
    page->yellowGlowSprite = Engine::SpriteFactory::Circle(256, Color::Rgb(0xffd54f, 0.55f), "YellowGlow");
    page->redGlowSprite = Engine::SpriteFactory::Circle(256, Color::Rgb(0xe57373, 0.4f), "RedGlow");
    Image* glow = AddDecor(root, "Glow", {300, 300}, Emblem, Color::White());
    glow->sprite = page->yellowGlowSprite;
    page->glow = glow;
    page->goldCrownSprite = Engine::SpriteFactory::Star(192, UI::Gold, 5, "GoldCrown");
    page->silverCrownSprite = Engine::SpriteFactory::Star(192, Color::Rgb(0xcfd8dc), 5, "SilverCrown");
    Image* crown = AddDecor(root, "Crown", {190, 190}, Emblem, Color::White());
    crown->sprite = page->goldCrownSprite;
    page->crown = crown;
    page->ribbon = BuildRibbon(root, {0, -305}, *page);

    GameObject* card = GameObject::Create("Card", root);
    // The card reaches from -260 to 220. The ribbon ends at -250 and so overlaps its top edge by
    // 10, and the amount panel starts at 225, just below it.
    card->Rect().Center({CardWidth, 480}, {0, -20});
    Image* cardFace = AddDecor(card, "Face", {CardWidth, 480}, {}, Color::Rgb(0x1f0d55, 0.95f),
                               ImageShape::RoundedRect, 36);
    cardFace->borderColor = UI::Gold;
    cardFace->borderWidth = 4;
    GameObject* header = GameObject::Create("Header", card);
    // The header ends at 16 + 60 = 76, which leaves 8 before the rows start at 84.
    header->Rect().Anchor({0.5f, 0}, {CardWidth - 40, 60}, {0, 16});
    AddLocalizedText(header, "Rank", "RESULT_RANK", {100, 40}, {Columns[0], 0}, 24, Color::Rgb(0xb9b3da),
                     true);
    AddLocalizedText(header, "Player", "RESULT_PLAYER", {200, 40}, {Columns[1] + 20, 0}, 24,
                     Color::Rgb(0xb9b3da), true)
        ->alignment = TextAlign::Left;
    Label* scoreHead = AddLocalizedText(header, "Score", "RESULT_SCORE", {100, 40}, {Columns[2], 0}, 24,
                                        Color::Rgb(0xb9b3da), true);
    Label* killsHead = AddLocalizedText(header, "Kills", "RESULT_KILLS", {90, 40}, {Columns[3], 0}, 24,
                                        Color::Rgb(0xb9b3da), true);
    Label* prizeHead = AddLocalizedText(header, "Prize", "RESULT_PRIZE", {130, 40}, {Columns[4], 0}, 24,
                                        Color::Rgb(0xb9b3da), true);
    // These three fields hold the column headings, not a player's values, which sit in the
    // PlayerItem of each row.
    page->score = scoreHead->gameObject();
    page->killCount = killsHead->gameObject();
    page->prize = prizeHead->gameObject();
    GameObject* rows = GameObject::Create("Rows", card);
    // Four steps of 94 make 376, so the holder ends at 84 + 376 = 460, 20 above the lower edge of
    // the card.
    rows->Rect().Anchor({0.5f, 0}, {CardWidth - 40, 4 * (RowHeight + RowGap)}, {0, 84});
    page->playerRankParent = rows;

    GameObject* amount = GameObject::Create("AmountPanel", root);
    amount->Rect().Center({400, 90}, {0, 270});
    // A radius of 45 is half the height, which makes the ends fully round.
    Image* pill = AddDecor(amount, "Pill", {400, 90}, {}, Color::Rgb(0x0b0626), ImageShape::RoundedRect, 45);
    pill->borderColor = UI::Gold;
    pill->borderWidth = 3;
    AddLocalizedText(amount, "Caption", "RESULT_YOUR_PRIZE", {180, 40}, {-100, 0}, 26, Color::Rgb(0xcfc6ff),
                     true);
    // The amount runs from 0 to 180 and the caption from -190 to -10, so the two boxes keep 10
    // between them.
    Label* amountText = AddText(amount, "AmountText", "", {180, 60}, {90, 0}, 42, UI::Gold, true);
    amountText->inlineSprites = {CoinSprite()};
    page->amountText = amountText;

    GameObject* share = GameObject::Create("SharePanel", root);
    share->Rect().Center({420, 110}, {0, 375});
    // The click handlers hold this Ref instead of the bare pointer: once the panel is gone, Get()
    // gives null and a click does nothing.
    const Engine::Ref<GameOverPanel> self(page);
    auto bind = [self](UI::CustomButton* button, void (GameOverPanel::*method)()) {
        // Captured by value, because self and method end with this function and bind while the
        // handler stays on the button.
        button->OnClick.Add([self, method] {
            if (GameOverPanel* live = self.Get()) (live->*method)();
        });
    };
    bind(IconButton(share, "FacebookShareButton", {-130, 0}, Color::Rgb(0x1877f2), "f"),
         &GameOverPanel::OnFacebookShareClicked);
    bind(IconButton(share, "WhatsappShareButton", {0, 0}, Color::Rgb(0x25d366), "w"),
         &GameOverPanel::OnWhatsappShareClicked);
    bind(IconButton(share, "ShareButton", {130, 0}, UI::Blue, "+"), &GameOverPanel::OnShareClicked);
    // Hidden from the start with its handlers already bound, so showing the share buttons takes no
    // more than activating sharePanel.
    share->SetActive(false);
    page->sharePanel = share;

    // Clear of the bottom strip where the match banner shows.
    UI::CustomButton* lobby = UI::BuildButton(root, "LobbyButton", "", UI::Green, {0, 475}, {360, 96});
    // The button is built with an empty caption; the text comes from the LocText added to the
    // caption's own object.
    auto* caption = UI::Caption(*lobby)->gameObject()->AddComponent<Localization::LocText>();
    caption->key = "RESULT_LOBBY";
    bind(lobby, &GameOverPanel::HideGameOver);

    GameObject* effects = GameObject::Create("Effects", root);
    effects->Rect().Stretch();
    GameObject* fireworks = GameObject::Create("Fireworks", effects);
    // Anchors and pivot in one corner and a size of zero reduce the object to a point, so the
    // burst is placed 360 across and 240 down from that corner, whatever the size of the page.
    fireworks->Rect().anchorMin = fireworks->Rect().anchorMax = fireworks->Rect().pivot = {0, 0};
    fireworks->Rect().sizeDelta = {0, 0};
    fireworks->Rect().anchoredPosition = {360, 240};
    auto* burst = fireworks->AddComponent<BoardEffect>();
    burst->colours = {UI::Gold, Color::White(), Color::Rgb(0xff80ab), Color::Rgb(0x80d8ff), UI::Green};
    burst->pieces = 40;
    burst->spread = 320;
    burst->pieceSize = 16;
    burst->seconds = 1.4f;
    burst->fall = true;
    page->fireworks = burst;

    // Hidden only after everything is wired; the caller gets a finished panel that shows nothing
    // until panelRoot is activated.
    root->SetActive(false);
    return page;
}

}  // namespace Zorvik::GamePlay
