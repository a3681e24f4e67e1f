/*
 * Builds one seat's panel as a tree of game objects and returns the Player component that drives
 * it. BuildPlayerPanel makes the root and its Player, derives mirrored x positions from the side,
 * then adds the children from back to front, with helpers for the avatar, the skipped-turn marks
 * and the chat bubble. Parts the Player needs later are stored in its fields as they are made;
 * pure decoration is not kept. Offsets run from the parent's centre with negative y upwards, and
 * the finished root is left inactive.
 */
#include "gameplay/panels/PlayerPanelBuilder.h"

#include "engine/Label.h"
#include "engine/SpriteFactory.h"
#include "engine/Tween.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/SkippedChancesPanel.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Label;
using Engine::Ref;
using Engine::TextAlign;
using Engine::Vec2;
using UI::AddDecor;
using UI::AddText;

constexpr Vec2 PanelSize{330, 116};
constexpr float AvatarSize = 108;
// Discs inside the ring are AvatarSize - 2 * RingWidth = 84 across, which leaves 12 units of ring
// showing all round.
constexpr float RingWidth = 12;
constexpr Color CardColor = Color::Rgb(0x1c0f45, 0.92f);

Image* Circle(GameObject* parent, const char* name, float size, Vec2 offset, Color color) {
    return AddDecor(parent, name, {size, size}, offset, color, ImageShape::Circle);
}

// A head and shoulders in the house colour, for players without a picture.
void BuildDefaultAvatar(GameObject* avatar, Color houseColor) {
    GameObject* art = GameObject::Create("DefaultAvatar", avatar);
    art->Rect().Stretch();
    art->AddComponent<Engine::RectMask>();
    // inner is 108 - 2 * 12 = 84, a radius of 42. The shoulders reach 16.8 + 24.36 = 41.16 from
    // the centre and the head 11.76 + 14.28 = 26.04, so both stay inside. Redo these sums when
    // changing a factor: the RectMask clips to a rectangle, not to the disc.
    const float inner = AvatarSize - 2 * RingWidth;
    Circle(art, "Back", inner, {}, Color::Lerp(houseColor, Color::White(), 0.55f));
    // Kept inside the disc: centre offset plus radius stays within its radius.
    Circle(art, "Shoulders", inner * 0.58f, {0, inner * 0.2f}, Color::Lerp(houseColor, Color::Black(), 0.1f));
    Circle(art, "Head", inner * 0.34f, {0, -inner * 0.14f}, houseColor);
    Circle(art, "Shine", inner * 0.1f, {-inner * 0.07f, -inner * 0.2f}, Color::Rgb(0xffffff, 0.5f));
}

// A small arc turning while a picture downloads.
class Spin : public Engine::Component {
protected:
    void OnEnable() override {
        // RotateBy turns from the current angle and a killed tween stops wherever it was, so the
        // angle is reset for each showing.
        gameObject()->Rect().rotation = 0;
        tween_ = Engine::Tween::RotateBy(gameObject(), 360, 1).SetLoops(-1).SetEase(Engine::Ease::Linear);
    }
    // The tween loops without end. Left running, it would lose its handle when the next OnEnable
    // assigns a new one.
    void OnDisable() override { tween_.Kill(); }

private:
    Engine::TweenHandle tween_;
};

// Layers are stacked in creation order. The timer is a full 108-unit circle that looks like a ring
// because the 84-unit disc covers its middle, so the disc has to be created after it.
GameObject* BuildAvatar(GameObject* panel, Player& player, Color houseColor, float x) {
    GameObject* avatar = GameObject::Create("Avatar", panel);
    avatar->Rect().Center({AvatarSize, AvatarSize}, {x, 0});
    Circle(avatar, "Track", AvatarSize, {}, Color::Rgb(0x0b0626));

    Image* ring = Circle(avatar, "Timer", AvatarSize, {}, Player::DefaultTimerStartColor);
    // A radial fill cuts the circle to a pie slice; with the disc on top, just an arc of it stays
    // visible.
    ring->fillMethod = Engine::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillClockwise = true;
    ring->gameObject()->SetActive(false);
    player.timer = ring;

    Image* disc = Circle(avatar, "Disc", AvatarSize - 2 * RingWidth, {}, Color::White());
    disc->borderColor = houseColor;
    disc->borderWidth = 3;
    BuildDefaultAvatar(avatar, houseColor);
    // The lookup goes by name, so it must match the one BuildDefaultAvatar gives its object.
    player.defaultAvatar = avatar->Find("DefaultAvatar");

    // 84 - 6 = 78 across, which keeps the disc's 3-unit border in the house colour visible around
    // the picture.
    Image* picture = Circle(avatar, "Picture", AvatarSize - 2 * RingWidth - 6, {}, Color::White());
    picture->preserveAspect = true;
    picture->gameObject()->SetActive(false);
    player.profileImage = picture;

    Image* loading = AddDecor(avatar, "LoadingIcon", {40, 40}, {}, Color::Clear(), ImageShape::Circle);
    loading->borderColor = UI::Blue;
    loading->borderWidth = 6;
    // Covers one corner of the round outline; an unbroken circle would look the same at every
    // angle and not seem to turn.
    AddDecor(loading->gameObject(), "Gap", {16, 16}, {14, -14}, Color::White(), ImageShape::Rect);
    loading->gameObject()->AddComponent<Spin>();
    loading->gameObject()->SetActive(false);
    player.loadingProfileIcon = loading->gameObject();

    // The dice cover is as wide as the disc and leaves the turn ring readable, while the player
    // cover below spans the full avatar, ring included.
    Image* diceMask = Circle(avatar, "DiceMask", AvatarSize - 2 * RingWidth, {}, Color::Rgb(0x0b0626, 0.45f));
    diceMask->gameObject()->SetActive(false);
    player.diceMask = diceMask->gameObject();
    Image* playerMask = Circle(avatar, "PlayerMask", AvatarSize, {}, Color::Rgb(0x000000, 0.6f));
    playerMask->gameObject()->SetActive(false);
    player.playerMask = playerMask->gameObject();
    return avatar;
}

SkippedChancesPanel* BuildSkippedMarks(GameObject* panel, Vec2 offset) {
    GameObject* holder = GameObject::Create("SkippedChances", panel);
    holder->Rect().Center({96, 30}, offset);
    auto* marks = holder->AddComponent<SkippedChancesPanel>();
    marks->skipSprite = Engine::SpriteFactory::Circle(28, UI::Red, "SkipMark");
    marks->nonSkipSprite = Engine::SpriteFactory::Circle(28, Color::Rgb(0x6d6790), "OpenMark");
    marks->panelSprite1 = Engine::SpriteFactory::RoundedRect(96, 30, 15, Color::Rgb(0x0b0626), "SkipPanel1");
    marks->panelSprite2 = Engine::SpriteFactory::RoundedRect(96, 30, 15, Color::Rgb(0x3a0d1a), "SkipPanel2");
    Image* background = AddDecor(holder, "Panel", {96, 30}, {}, Color::White(), ImageShape::Rect);
    background->sprite = marks->panelSprite1;
    marks->panel = background;
    const char* names[] = {"FirstSkip", "SecondSkip", "ThirdSkip"};
    // Pointers to the panel's own fields, so the loop can fill the three of them in step with the
    // names.
    Ref<Image>* slots[] = {&marks->firstSkip, &marks->secondSkip, &marks->thirdSkip};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x = -28, 0 and 28; with marks 22 wide that leaves gaps of 6 and a row of
        // 78 inside the 96-unit background.
        Image* mark = AddDecor(background->gameObject(), names[i], {22, 22},
                               {static_cast<float>(i - 1) * 28, 0}, Color::White(), ImageShape::Rect);
        mark->sprite = marks->nonSkipSprite;
        *slots[i] = mark;
    }
    // The marks are children of the background, so this hides them too, while the holder with the
    // component stays active.
    background->gameObject()->SetActive(false);
    return marks;
}

// A white rounded bubble with a small tail pointing down at the avatar.
void BuildChatBubble(GameObject* panel, Player& player, float avatarX) {
    GameObject* bubble = GameObject::Create("ChatPanel", panel);
    // The centre sits at 0.3 of avatarX and the tail a further 0.7 of it, so the tail lands
    // exactly over the avatar: 35.1 + 81.9 = 117 on the right side. Change the two factors
    // together so that they still add up to 1.
    bubble->Rect().Center({300, 76}, {avatarX * 0.3f, -PanelSize.y / 2 - 44});
    // Created before the body, which then hides its upper part. Turned by 45 degrees, the square
    // reaches about 18 below its centre at 36, so some 16 units stick out under the body's edge at
    // 38.
    Image* tail = AddDecor(bubble, "Tail", {26, 26}, {avatarX * 0.7f, 36}, Color::White(), ImageShape::Rect);
    tail->gameObject()->Rect().rotation = 45;
    Image* body = AddDecor(bubble, "Body", {300, 76}, {}, Color::White(), ImageShape::RoundedRect, 26);
    body->borderColor = UI::Gold;
    body->borderWidth = 3;
    Label* text = AddText(bubble, "ChatText", "", {276, 64}, {}, 28, UI::Ink, true);
    text->autoSize = true;
    text->minFontSize = 16;
    bubble->SetActive(false);
    player.chatPanel = bubble;
    player.chatText = text;
}

}  // namespace

// The Player keeps references to settings and session, so both must outlive the panel. Its audio
// and events are not set here.
Player* BuildPlayerPanel(GameObject* anchor, const Core::PlayerSettings& settings,
                         const Core::Session& session, Color houseColor, PanelSide side, Image* baseBoard) {
    GameObject* root = GameObject::Create("PlayerPanel", anchor);
    root->Rect().Center(PanelSize);
    auto* player = root->AddComponent<Player>(settings, session);
    player->playerTransform = root;
    player->baseBoard = baseBoard;

    // Mirrors the layout: x offsets are multiplied by sign, so one set of numbers serves both
    // sides.
    const float sign = side == PanelSide::Left ? -1.f : 1.f;
    // 165 - 54 + 6 = 117, so the avatar's outer edge lies 6 units beyond the panel's. On the left
    // side avatarX is -117 and textX is 48.
    const float avatarX = sign * (PanelSize.x / 2 - AvatarSize / 2 + 6);
    const float textX = -sign * (AvatarSize / 2 - 6);
    const TextAlign align = side == PanelSide::Left ? TextAlign::Left : TextAlign::Right;

    AddDecor(root, "Shadow", PanelSize - Vec2{24, 12}, {-sign * 6, 8}, Color::Rgb(0x05010f, 0.35f),
             ImageShape::RoundedRect, 30);
    Image* card = AddDecor(root, "Card", PanelSize - Vec2{24, 12}, {-sign * 6, 0}, CardColor,
                           ImageShape::RoundedRect, 30);
    card->borderColor = houseColor;
    card->borderWidth = 4;
    AddDecor(root, "Stripe", {PanelSize.x - 150, 4}, {textX, 14}, Color::Rgb(0xffffff, 0.12f));

    BuildAvatar(root, *player, houseColor, avatarX);

    Image* crown =
        AddDecor(root, "Crown", {40, 40}, {avatarX - sign * 30, -PanelSize.y / 2 + 6}, Color::White());
    crown->sprite = Engine::SpriteFactory::Star(48, UI::Gold, 5, "Crown");
    crown->gameObject()->Rect().rotation = sign * 18;
    crown->gameObject()->SetActive(false);
    player->crown = crown->gameObject();

    // The 190-unit box spans -47 to 143 on the left side, clear of the avatar's inner edge at -63.
    // Without wrapping, a long name shrinks towards size 16 and stays on one line.
    Label* name = AddText(root, "PlayerName", "", {190, 34}, {textX, -30}, 27, Color::White(), true);
    name->alignment = align;
    name->autoSize = true;
    name->minFontSize = 16;
    name->wrap = false;
    player->playerName = name;

    Label* mover = AddText(root, "MoverLabel", "", {190, 22}, {textX, -4}, 18, Color::Rgb(0xb9b3da), false);
    mover->alignment = align;
    player->playerTurnName = mover;

    // In the bottom row the caption is outermost, the score next and the skipped marks nearest the
    // avatar: x = 113, 58 and -22 on the left side.
    Label* caption =
        AddText(root, "PointsCaption", "PTS", {60, 26}, {textX - sign * 65, 30}, 18, UI::Gold, true);
    caption->alignment = align;
    Label* pointsText =
        AddText(root, "Points", "0", {80, 40}, {textX - sign * 10, 28}, 34, Color::White(), true);
    pointsText->alignment = TextAlign::Center;
    pointsText->outlineColor = Color::Rgb(0x0b0626);
    pointsText->outlineWidth = 2;
    player->points = pointsText;

    player->skippedChancesPanel = BuildSkippedMarks(root, {textX + sign * 70, 30});

    Label* addScore = AddText(root, "AddScoreText", "", {120, 70}, {textX - sign * 10, -PanelSize.y / 2 - 10},
                              Player::AddScoreMaxSize, Color{0, 1, 0, 1}, true);
    addScore->outlineColor = Color::Rgb(0x0b0626);
    addScore->outlineWidth = 3;
    addScore->gameObject()->SetActive(false);
    player->addScoreText = addScore;

    BuildChatBubble(root, *player, avatarX);
    GameObject* emoji = GameObject::Create("Emoji", root);
    // Its lower edge is at -108 + 46 = -62, just above the panel's top at -58 and centred over the
    // avatar.
    emoji->Rect().Center({92, 92}, {avatarX, -PanelSize.y / 2 - 50});
    emoji->SetActive(false);
    player->emoji = emoji;

    root->SetActive(false);
    return player;
}

}  // namespace Zorvik::GamePlay
