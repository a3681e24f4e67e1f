/*
 * Assembles the language page as a tree of engine objects and returns its root. Small helpers
 * attach images, labels and toggle rows; the builder uses them to lay out the page, then adds the
 * controller and hands it the localizer, the two toggles and the button. One build scope spans the
 * whole function, so those fields must be set before it ends. Captions get their text by key
 * through RichLocText, except the English option, whose text is fixed.
 */
#include "l10n/LanguageScreenView.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/Toggle.h"
#include "l10n/BaseLocText.h"
#include "l10n/SelectLanguageScreenController.h"

namespace Zorvik::Localization {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

constexpr Color Background = Color::Rgb(0x0b3d2e);
constexpr Color Card = Color::Rgb(0xffffff);
constexpr Color CardBorder = Color::Rgb(0x1f7a56);
constexpr Color CardText = Color::Rgb(0x0b3d2e);
constexpr Color Accent = Color::Rgb(0xf2a516);
constexpr Vec2 OptionSize{560, 120};

// A radius of 0 gives a plain rectangle, as for the page background; 24 on the option cards gives
// a rounded one.
Engine::Image* AddImage(GameObject* object, Color color, float cornerRadius) {
    auto* image = object->AddComponent<Engine::Image>();
    image->color = color;
    image->shape = cornerRadius > 0 ? Engine::ImageShape::RoundedRect : Engine::ImageShape::Rect;
    image->cornerRadius = cornerRadius;
    return image;
}

Engine::Label* AddLabel(GameObject* parent, float fontSize, Color color) {
    GameObject* object = GameObject::Create("Label", parent);
    object->Rect().Stretch(32, 0, 96, 0);
    auto* label = object->AddComponent<Engine::Label>();
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = Engine::TextAlign::Left;
    return label;
}

RichLocText* Localize(Engine::Label* label) { return label->gameObject()->AddComponent<RichLocText>(); }

Engine::Toggle* AddOption(GameObject* parent, const char* name, float offsetY, Engine::ToggleGroup* group) {
    GameObject* option = GameObject::Create(name, parent);
    option->Rect().Center(OptionSize, {0, offsetY});
    Engine::Image* card = AddImage(option, Card, 24);
    card->borderColor = CardBorder;
    card->borderWidth = 4;

    GameObject* checkmark = GameObject::Create("Checkmark", option);
    checkmark->Rect().Anchor({1, 0.5f}, {48, 48}, {-36, 0});
    Engine::Image* dot = AddImage(checkmark, CardBorder, 0);
    // AddImage chose a plain rectangle for radius 0, so the circle has to be set after it.
    dot->shape = Engine::ImageShape::Circle;
    // The dot lies over the card and must not take the pointer hits meant for the toggle.
    dot->raycastTarget = false;

    auto* toggle = option->AddComponent<Engine::Toggle>();
    toggle->graphic = checkmark;
    toggle->SetGroup(group);
    return toggle;
}

}  // namespace

GameObject* BuildLanguageScreen(GameObject* parent, Core::PlayerSettings& settings,
                                const Engine::Ref<Localizer>& localizer) {
    // The controller wakes once its widgets are wired.
    Engine::BuildScope scope;
    GameObject* screen = GameObject::Create("LanguageScreen", parent);
    screen->Rect().Stretch();
    AddImage(screen, Background, 0);
    auto* group = screen->AddComponent<Engine::ToggleGroup>();

    GameObject* title = GameObject::Create("Title", screen);
    title->Rect().Anchor({0.5f, 0.25f}, {640, 100});
    Engine::Label* titleLabel = title->AddComponent<Engine::Label>();
    titleLabel->fontSize = 48;
    titleLabel->bold = true;
    Localize(titleLabel)->key = "SELECT_LANGUAGE";

    // The two options sit at -80 and 80, so their centres are 160 apart; with a height of 120
    // each, 40 stays free between them.
    Engine::Toggle* english = AddOption(screen, "EnglishButton", -80, group);
    AddLabel(english->gameObject(), 40, CardText)->SetText("English");
    Engine::Toggle* hindi = AddOption(screen, "HindiButton", 80, group);
    // "HINDI" is the one key the localizer shapes in every language, so this caption is shaped
    // while English is current too.
    Localize(AddLabel(hindi->gameObject(), 40, CardText))->key = "HINDI";

    GameObject* next = GameObject::Create("ContinueButton", screen);
    next->Rect().Anchor({0.5f, 0.8f}, {400, 110});
    // 55 is half the button's height of 110, which makes both ends half circles.
    AddImage(next, Accent, 55);
    auto* button = next->AddComponent<Engine::Button>();
    Engine::Label* nextLabel = AddLabel(next, 40, Color::White());
    // Replaces the insets AddLabel sets, so the centred caption spans the whole button.
    nextLabel->gameObject()->Rect().Stretch();
    nextLabel->alignment = Engine::TextAlign::Center;
    nextLabel->bold = true;
    Localize(nextLabel)->key = "CONTINUE";

    auto* controller = screen->AddComponent<SelectLanguageScreenController>(settings);
    controller->localizer = localizer;
    controller->englishToggle = english;
    controller->hindiToggle = hindi;
    controller->continueButton = button;
    return screen;
}

}  // namespace Zorvik::Localization
