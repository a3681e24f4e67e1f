/*
 * Builds the filter chips for both the quick row and the filter page, and runs the page's apply,
 * clear and close buttons. Both sets of chips come from one table and register with one
 * controller, so a chip in the page and its twin in the row share a type and id and can be
 * repainted together. Apply turns the controller's selection list into the two id lists, raises
 * FilterUpdated and closes the page. Clearing takes effect at once and leaves the page open, while
 * closing only announces itself to the chips.
 */
#include "lobby/filter/FilterPanel.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Layout.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteFactory.h"
#include "l10n/BaseLocText.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

constexpr int PanelSortingOrder = 30;
constexpr Vec2 RowChipSize{150, 64};
constexpr Vec2 PanelChipSize{170, 70};

// Attaches the localization component that supplies the label's text from the key, which is why
// localized captions are created with empty text.
void Localize(Engine::Label* label, const char* key) {
    auto* text = label->gameObject()->AddComponent<Localization::RichLocText>();
    text->key = key;
    text->text = Engine::Ref<Engine::Label>(label);
}

Engine::SpritePtr SelectedSprite(Vec2 size) {
    // A radius of half the height rounds the ends fully: a 150 by 64 chip gets a radius of 32.
    return Engine::SpriteFactory::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y), size.y / 2,
                                              UI::Gold, "ChipSelected");
}

Engine::SpritePtr DeselectedSprite(Vec2 size, bool popup) {
    // Page chips are opaque; row chips are a faint white that lets the background show through.
    const Color color = popup ? Color::Rgb(0x6a55a8) : Color::Rgb(0xffffff, 0.14f);
    return Engine::SpriteFactory::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y), size.y / 2,
                                              color, "ChipDeselected");
}

}  // namespace

const std::vector<ChipInfo>& QuickRowChips() {
    static const std::vector<ChipInfo> chips = {
        {FilterType::All, 0, "AllButton", "FILTER_ALL", nullptr},
        {FilterType::TournamentTypeFilter, 1, "FourPlayerButton", "FILTER_FOUR_PLAYERS", nullptr},
        {FilterType::TournamentTypeFilter, 2, "TwoPlayerButton", "FILTER_TWO_PLAYERS", nullptr},
        {FilterType::EntryAmountType, 1, "UpTo10Button", nullptr, "\u20b91\u201310"},
        {FilterType::EntryAmountType, 2, "From11To50Button", nullptr, "\u20b911\u201350"},
        {FilterType::EntryAmountType, 3, "From51To100Button", nullptr, "\u20b951\u2013100"},
        {FilterType::EntryAmountType, 4, "Above100Button", nullptr, "\u20b9100+"},
    };
    return chips;
}

// Creates one chip and wires it to its controller, sprites and caption. The popup flag picks the
// size and colours and decides whether a press applies at once.
FilterItem* BuildFilterChip(GameObject* parent, const ChipInfo& info, bool popup,
                            FilterController& controller) {
    const Vec2 size = popup ? PanelChipSize : RowChipSize;
    GameObject* object = GameObject::Create(info.name, parent);
    object->Rect().Center(size);
    auto* element = object->AddComponent<Engine::LayoutElement>();
    element->preferredWidth = size.x;
    element->preferredHeight = size.y;
    auto* background = object->AddComponent<Engine::Image>();
    auto* button = object->AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(background);
    // The text box leaves a margin inside the chip: 134 by 56 in the row, 154 by 62 in the page.
    Engine::Label* label = UI::AddText(object, "Label", info.text ? info.text : "", size - Vec2{16, 8}, {},
                                       26, Color::White(), true);
    if (info.key) Localize(label, info.key);

    auto* chip = object->AddComponent<FilterItem>();
    chip->filterType = info.type;
    chip->filterID = info.id;
    chip->isPopupItem = popup;
    chip->selectedSprite = SelectedSprite(size);
    chip->deSelectedSprite = DeselectedSprite(size, popup);
    chip->filterController = Engine::Ref<FilterController>(&controller);
    chip->filterItemBG = Engine::Ref<Engine::Image>(background);
    chip->caption = Engine::Ref<Engine::Label>(label);
    // "All" stands for no filter, which is where the list starts.
    const bool startSelected = info.type == FilterType::All;
    // Sets only the flag and the look. The All chip isn't added to the selection list here; it
    // joins when the page opens.
    chip->isSelected = startSelected;
    background->sprite = startSelected ? chip->selectedSprite : chip->deSelectedSprite;
    label->color = startSelected ? UI::Ink : Color::White();
    UI::BindClick(Engine::Ref<Engine::Button>(button), chip, &FilterItem::SelectFilter);
    // The controller subscribes to registered chips when it is enabled, so the chips should be
    // built before that.
    controller.filterItems.emplace_back(chip);
    return chip;
}

GameObject* BuildFilterChipRow(GameObject* parent, FilterController& controller) {
    GameObject* row = GameObject::Create("FilterChips", parent);
    auto* scroll = row->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    GameObject* content = GameObject::Create("Content", row);
    // Pinned to the left edge and stretched to the row's height, with the pivot on the left, so
    // the content grows to the right as the fitter widens it. Seven chips of 150 with six gaps of
    // 14 need 1134 before padding.
    content->Rect().anchorMin = {0, 0};
    content->Rect().anchorMax = {0, 1};
    content->Rect().pivot = {0, 0.5f};
    content->Rect().sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = 14;
    layout->padding = {30, 8, 30, 8};
    layout->childAlignment = Engine::TextAlign::Left;
    content->AddComponent<Engine::ContentSizeFitter>()->horizontalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = Engine::Ref<GameObject>(content);
    for (const ChipInfo& chip : QuickRowChips()) BuildFilterChip(content, chip, false, controller);
    return row;
}

FilterController* FilterPanel::Controller() { return filterController.Get(); }

// Raised on each opening so that chips painted as selected but absent from the list are added
// before the player edits the choice.
void FilterPanel::OnPageOpened() {
    Page::OnPageOpened();
    FilterController::OnFilterPopupOpened.Invoke();
}

// Repaints only: neither the selection list nor the id lists change.
void FilterPanel::ShowAllChipSelected() { FilterController::OnFilterItemSelected.Invoke(FilterType::All, 0); }

// Applies the pending choice. With type 2 and amounts 1 and 3 selected, the lists become {2} and
// {1, 3}.
void FilterPanel::OnApplyBtnClicked() {
    FilterController* controller = Controller();
    if (!controller) return;
    controller->tournamentTypeParams.clear();
    controller->entryAmountFilterParams.clear();
    tournamentTypeFilter.clear();
    entryAmountFilter.clear();
    // Takes a copy, so later changes to the controller's list don't disturb the loop below.
    selectedFilterItems = controller->GetSelectedFilterList();
    if (selectedFilterItems.empty()) {
        // Nothing chosen means no filter: this call empties the id lists and raises FilterUpdated
        // itself.
        controller->UpdateFilterParams(FilterType::All, 0);
        // Must come before the All chip is painted. All isn't in the empty selection list, so its
        // applied handler would clear the look again.
        FilterController::OnFilterPopupApplied.Invoke();
        ShowAllChipSelected();
        UI::PageStacker::RemovePage(this);
        return;
    }
    for (const Engine::Ref<FilterItem>& chip : selectedFilterItems) {
        if (!chip) continue;
        const bool isType = chip->filterType == FilterType::TournamentTypeFilter;
        // Skips the All chip, which may have entered the list when the page opened and has no id
        // to send.
        if (!isType && chip->filterType != FilterType::EntryAmountType) continue;
        auto& list = isType ? tournamentTypeFilter : entryAmountFilter;
        if (std::find(list.begin(), list.end(), chip->filterID) == list.end()) list.push_back(chip->filterID);
        // Paints the quick-row twin, which didn't change while the choice was pending.
        FilterController::OnFilterItemSelected.Invoke(chip->filterType, chip->filterID);
    }
    controller->InitializeList(tournamentTypeFilter, entryAmountFilter);
    // InitializeList is silent, so the refetch has to be triggered here.
    controller->FilterUpdated.Invoke(controller->tournamentTypeParams, controller->entryAmountFilterParams);
    FilterController::OnFilterPopupApplied.Invoke();
    // Deselects the All chip and takes it out of the selection list.
    controller->ResetAllFilters();
    UI::PageStacker::RemovePage(this);
}

void FilterPanel::OnClearAllBtnClicked() {
    FilterController* controller = Controller();
    if (!controller) return;
    // The copy keeps the chips at hand until each has been repainted.
    selectedFilterItems = controller->GetSelectedFilterList();
    controller->UpdateFilterParams(FilterType::All, 0);
    for (const Engine::Ref<FilterItem>& chip : selectedFilterItems) {
        if (!chip) continue;
        chip->ClearSelectedFilters();
        // ClearSelectedFilters changes this chip alone; the event also reaches its twin.
        if (!controller->isPlayerJoining)
            FilterController::OnFilterItemDeselected.Invoke(chip->filterType, chip->filterID);
    }
    controller->ClearFilterList();
    selectedFilterItems.clear();
    tournamentTypeFilter.clear();
    entryAmountFilter.clear();
    // Comes last, after the old chips are cleared, and leaves All painted but unlisted until the
    // page next opens.
    ShowAllChipSelected();
}

// Sends no filter update. The chips' closed handlers drop choices that were never applied.
void FilterPanel::OnCloseButtonClicked() {
    UI::PageStacker::RemovePage(this);
    FilterController::OnFilterPopupClosed.Invoke();
}

FilterPanel* BuildFilterPanel(Engine::Scene& scene, FilterController& controller) {
    GameObject* root = scene.CreateRoot("FilterPanel");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = PanelSortingOrder;
    auto* panel = root->AddComponent<FilterPanel>();
    panel->filterController = Engine::Ref<FilterController>(&controller);
    panel->shouldHidePreviousPanel = false;

    const Vec2 sheetSize{640, 620};
    UI::Frame frame = UI::BuildFrame(root, "Sheet", sheetSize);
    // The frame stays switched on; the page's own root decides whether it is visible.
    frame.root->SetActive(true);
    Localize(frame.title, "FILTER_TITLE");
    // The chip sections take the place of the frame's body text.
    frame.text->gameObject()->SetActive(false);

    const auto section = [&](const char* captionName, const char* key, const char* rowName, float y,
                             FilterType type) {
        Engine::Label* caption =
            UI::AddText(frame.panel, captionName, "", {560, 44}, {0, y}, 30, UI::Ink, true);
        caption->alignment = Engine::TextAlign::Left;
        Localize(caption, key);
        GameObject* grid = GameObject::Create(rowName, frame.panel);
        // Offsets the grid's centre by 120 from its caption: -240 gives -120, and -95 gives 25.
        grid->Rect().Center({560, 170}, {0, y + 120});
        auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
        // Three columns of 170 with two gaps of 25 fill the grid's width of 560 exactly. The four
        // amounts need two rows, 160 of the 170 available.
        layout->cellSize = PanelChipSize;
        layout->spacing = {25, 20};
        layout->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount = 3;
        for (const ChipInfo& chip : QuickRowChips())
            if (chip.type == type) BuildFilterChip(grid, chip, true, controller);
    };
    section("TypeCaption", "FILTER_TOURNAMENT_TYPE", "Types", -240, FilterType::TournamentTypeFilter);
    section("AmountCaption", "FILTER_ENTRY_AMOUNT", "Amounts", -95, FilterType::EntryAmountType);

    // The two buttons are 250 wide with centres 280 apart, which leaves a gap of 30.
    UI::CustomButton* clear =
        UI::BuildButton(frame.panel, "ClearAllButton", "", UI::Red, {-140, 215}, {250, 90});
    Localize(UI::Caption(*clear), "FILTER_CLEAR_ALL");
    UI::BindClick(Engine::Ref<Engine::Button>(clear), panel, &FilterPanel::OnClearAllBtnClicked);
    UI::CustomButton* apply =
        UI::BuildButton(frame.panel, "ApplyButton", "", UI::Green, {140, 215}, {250, 90});
    Localize(UI::Caption(*apply), "FILTER_APPLY");
    UI::BindClick(Engine::Ref<Engine::Button>(apply), panel, &FilterPanel::OnApplyBtnClicked);

    GameObject* close = GameObject::Create("CloseButton", frame.panel);
    // Centred 20 in from the sheet's corner, at 300 and -290. The circle's radius of 36 carries it
    // 16 past the sheet's edges.
    close->Rect().Center({72, 72}, {sheetSize.x / 2 - 20, -sheetSize.y / 2 + 20});
    auto* closeFace = close->AddComponent<Engine::Image>();
    closeFace->shape = Engine::ImageShape::Circle;
    closeFace->color = UI::Red;
    closeFace->borderColor = Color::White();
    closeFace->borderWidth = 4;
    auto* closeButton = close->AddComponent<UI::CustomButton>();
    UI::AddText(close, "Label", "\u00d7", {60, 60}, {0, -3}, 48, Color::White(), true);
    UI::BindClick(Engine::Ref<Engine::Button>(closeButton), panel, &FilterPanel::OnCloseButtonClicked);

    root->SetActive(false);
    return panel;
}

}  // namespace Zorvik::Lobby
