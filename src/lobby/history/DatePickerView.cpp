#include <string>

#include "engine/Dropdown.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/Lifecycle.h"
#include "engine/SpriteFactory.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/history/CalendarManager.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::ImageShape;
using Engine::Vec2;

constexpr Vec2 PanelSize{640, 980};
constexpr Vec2 CellSize{78, 64};
constexpr float CellGap = 6;
constexpr Color Accent = Color::Rgb(0x5b2bc4);

constexpr const char* Months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

Engine::Dropdown* BuildDropdown(GameObject* panel, const char* name, Vec2 size, Vec2 offset) {
    GameObject* object = GameObject::Create(name, panel);
    object->Rect().Center(size, offset);
    auto* face = object->AddComponent<Engine::Image>();
    face->shape = ImageShape::RoundedRect;
    face->cornerRadius = 18;
    face->color = Color::Rgb(0xf1ecff);
    face->borderColor = Color::Rgb(0xc9b8ff);
    face->borderWidth = 2;
    auto* dropdown = object->AddComponent<Engine::Dropdown>();
    Engine::Label* caption =
        UI::AddText(object, "Caption", "", size - Vec2{40, 8}, {-10, 0}, 30, UI::Ink, true);
    UI::AddText(object, "Arrow", "v", {30, 30}, {size.x / 2 - 26, 0}, 24, Accent, true);
    dropdown->captionText = caption;
    dropdown->itemHeight = 60;
    dropdown->maxListHeight = 420;
    return dropdown;
}

ButtonManager* BuildCell(GameObject* grid, bool date, const Engine::SpritePtr& enable,
                         const Engine::SpritePtr& disable) {
    GameObject* cell = GameObject::Create(date ? "Date" : "Placeholder", grid);
    cell->Rect().Center(CellSize);
    auto* manager = cell->AddComponent<ButtonManager>();
    if (date) {
        auto* image = cell->AddComponent<Engine::Image>();
        image->sprite = disable;
        image->preserveAspect = true;
        manager->btnImage = image;
        manager->enableSprite = enable;
        manager->disableSprite = disable;
        manager->button = cell->AddComponent<Engine::Button>();
    }
    manager->label = UI::AddText(cell, "Label", "", CellSize, {}, 30, UI::Ink, false);
    return manager;
}

}  // namespace

CalendarManager* BuildDatePicker(GameObject* parent) {
    const Engine::BuildScope scope;
    GameObject* root = GameObject::Create("DatePicker", parent);
    root->Rect().Stretch();
    auto* calendar = root->AddComponent<CalendarManager>();

    GameObject* panel = GameObject::Create("Panel", root);
    panel->Rect().Stretch();
    panel->AddComponent<Engine::Image>()->color = Color::Rgb(0x07021a, 0.72f);
    Engine::Image* card =
        UI::AddDecor(panel, "Card", PanelSize, {}, Color::Rgb(0xfdfbff), ImageShape::RoundedRect, 36);
    card->borderColor = UI::Gold;
    card->borderWidth = 5;
    card->raycastTarget = true;

    const float top = -PanelSize.y / 2;
    GameObject* header = GameObject::Create("Header", panel);
    header->Rect().Center({PanelSize.x - 40, 150}, {0, top + 95});
    UI::AddDecor(header, "Band", {PanelSize.x - 40, 150}, {}, Accent, ImageShape::RoundedRect, 28);
    UI::AddText(header, "Caption", Localization::LocalizationConstants::Pick("Select date", "तारीख चुनें"),
                {300, 40}, {-140, -40}, 26, Color::Rgb(0xd9ccff), false);
    auto* headerManager = header->AddComponent<HeaderManager>();
    headerManager->title = UI::AddText(header, "Day", "", {200, 100}, {-170, 20}, 72, Color::White(), true);

    calendar->monthTitle = UI::AddText(panel, "MonthTitle", "", {360, 56}, {0, top + 215}, 36, UI::Ink, true);
    constexpr Vec2 arrowSize{84, 72};
    UI::CustomButton* previous =
        UI::BuildButton(panel, "PreviousMonthButton", "<", Accent, {-250, top + 215}, arrowSize);
    UI::CustomButton* next =
        UI::BuildButton(panel, "NextMonthButton", ">", Accent, {250, top + 215}, arrowSize);

    calendar->monthDropDown = BuildDropdown(panel, "MonthDropdown", {300, 70}, {-138, top + 305});
    std::vector<std::string> months(std::begin(Months), std::end(Months));
    calendar->monthDropDown->SetOptions(std::move(months));
    calendar->yearDropDown = BuildDropdown(panel, "YearDropdown", {250, 70}, {158, top + 305});

    const float gridWidth = 7 * CellSize.x + 6 * CellGap;
    GameObject* weekdays = GameObject::Create("Weekdays", panel);
    weekdays->Rect().Center({gridWidth, 40}, {0, top + 376});
    constexpr const char* Names[7] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i)
        UI::AddText(weekdays, "Day" + std::to_string(i + 1), Names[i], {CellSize.x, 40},
                    {(static_cast<float>(i) - 3) * (CellSize.x + CellGap), 0}, 26,
                    i == 0 ? UI::Red : UI::Body, true);

    GameObject* grid = GameObject::Create("Grid", panel);
    const float gridHeight = 6 * CellSize.y + 5 * CellGap;
    grid->Rect().Center({gridWidth, gridHeight}, {0, top + 404 + gridHeight / 2});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->cellSize = CellSize;
    layout->spacing = {CellGap, CellGap};
    layout->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 7;
    auto* body = grid->AddComponent<BodyManager>();
    const Engine::SpritePtr enable = Engine::SpriteFactory::Circle(64, Accent, "DateSelected");
    const Engine::SpritePtr disable = Engine::SpriteFactory::Circle(64, Color::Rgb(0xf1ecff), "Date");
    body->dateBtnPrefab = [enable, disable](GameObject* parentGrid) {
        return BuildCell(parentGrid, true, enable, disable);
    };
    body->placeHolderPrefab = [enable, disable](GameObject* parentGrid) {
        return BuildCell(parentGrid, false, enable, disable);
    };

    UI::CustomButton* close =
        UI::BuildButton(panel, "CloseButton", Localization::LocalizationConstants::Pick("DONE", "हो गया"),
                        UI::Green, {0, PanelSize.y / 2 - 72}, UI::ButtonSize);

    calendar->headerManager = headerManager;
    calendar->calendarBodyManager = body;
    calendar->pickerRoot = root;
    const Engine::Ref<CalendarManager> self(calendar);
    previous->OnClick.Add([self] {
        if (self) self->OnGoToPreviousOrNextMonthButtonClicked(-1);
    });
    next->OnClick.Add([self] {
        if (self) self->OnGoToPreviousOrNextMonthButtonClicked(1);
    });
    close->OnClick.Add([self] {
        if (self) self->OnCloseClicked();
    });
    calendar->monthDropDown->OnValueChanged.Add([self](int index) {
        if (self) self->SetCalendarByMonth(index);
    });
    calendar->yearDropDown->OnValueChanged.Add([self](int index) {
        if (self) self->SetCalendarByYear(index);
    });
    root->SetActive(false);
    return calendar;
}

}  // namespace Zorvik::Lobby
