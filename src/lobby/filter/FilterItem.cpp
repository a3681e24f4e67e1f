/*
 * Turns presses on a filter chip into changes of its look, the shared selection list and the
 * active filter. A quick-row chip updates the list, then tells the controller through its own
 * event, then repaints its twins through the controller's static events. A panel chip stops after
 * the list, so its choice waits for apply. The popup handlers bring looks and list back into step
 * when the panel opens, closes or applies.
 */
#include "lobby/filter/FilterItem.h"

#include "lobby/MainMenuManager.h"
#include "lobby/filter/FilterController.h"

namespace Zorvik::Lobby {

namespace {

constexpr Engine::Color SelectedInk = Engine::Color::Rgb(0x24104f);
constexpr Engine::Color DeselectedInk = Engine::Color::Rgb(0xffffff);

}  // namespace

void FilterItem::Awake() {
    if (!filterItemBG) filterItemBG = Engine::Ref<Engine::Image>(gameObject()->GetComponent<Engine::Image>());
    unsubscribe_.push_back(
        MainMenuManager::TournamentJoined.Subscribe([this](std::int64_t) { isPlayerJoining = false; }));
    unsubscribe_.push_back(MainMenuManager::TournamentJoinProcessInitiated.Subscribe(
        [this](bool joining) { isPlayerJoining = joining; }));
    // A chip that wakes after its pair was selected has missed the repaint event, so it reads the
    // list instead.
    if (InSelectedList()) ShowLook(true);
    unsubscribe_.push_back(FilterController::OnFilterItemSelected.Subscribe(
        [this](FilterType type, int id) { SetSelectedSprite(type, id); }));
    unsubscribe_.push_back(FilterController::OnFilterItemDeselected.Subscribe(
        [this](FilterType type, int id) { SetDeselectedSprite(type, id); }));
    unsubscribe_.push_back(FilterController::OnFilterPopupOpened.Subscribe([this] { OnPopupOpened(); }));
    unsubscribe_.push_back(FilterController::OnFilterPopupClosed.Subscribe([this] { OnPopupClosed(); }));
    unsubscribe_.push_back(FilterController::OnFilterPopupApplied.Subscribe([this] { OnPopupApplied(); }));
}

void FilterItem::OnDestroy() {
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
}

// The sprite itself is the state: a chip without a selected sprite never counts as selected.
bool FilterItem::ShowsSelected() const {
    return filterItemBG && selectedSprite && filterItemBG->sprite == selectedSprite;
}

bool FilterItem::InSelectedList() const {
    return filterController && filterController->IsSelected(filterType, filterID);
}

void FilterItem::ShowLook(bool selected) {
    if (filterItemBG) filterItemBG->sprite = selected ? selectedSprite : deSelectedSprite;
    if (caption) caption->color = selected ? SelectedInk : DeselectedInk;
}

void FilterItem::SelectFilter() {
    // A second press on a selected chip deselects it.
    if (ShowsSelected()) {
        DeselectFilter();
        return;
    }
    isSelected = true;
    if (filterController) {
        // All and the specific filters exclude each other: All clears the rest, and a specific
        // quick-row chip clears All. A panel chip leaves All alone until apply.
        if (filterType == FilterType::All)
            filterController->ResetRemainingFilters();
        else if (!isPopupItem)
            filterController->ResetAllFilters();
    }
    ShowLook(true);
    if (isPlayerJoining) return;
    if (filterController) filterController->AddFilterToList(*this);
    if (isPopupItem) return;
    FilterSelected.Invoke(filterType, filterID);
    FilterController::OnFilterItemSelected.Invoke(filterType, filterID);
}

void FilterItem::DeselectFilter() {
    isSelected = false;
    ShowLook(false);
    if (isPlayerJoining) return;
    if (filterController) filterController->RemoveFilterFromList(*this);
    if (isPopupItem) return;
    FilterDeSelected.Invoke(filterType, filterID);
    FilterController::OnFilterItemDeselected.Invoke(filterType, filterID);
}

void FilterItem::ClearSelectedFilters() {
    isSelected = false;
    ShowLook(false);
}

void FilterItem::ResetFilters() {
    ClearSelectedFilters();
    if (filterController) filterController->RemoveFilterFromList(*this);
}

void FilterItem::SetSelectedSprite(FilterType type, int id) {
    if (!Matches(type, id)) return;
    isSelected = true;
    ShowLook(true);
}

void FilterItem::SetDeselectedSprite(FilterType type, int id) {
    if (!Matches(type, id)) return;
    isSelected = false;
    ShowLook(false);
}

// A chip that looks selected but isn't listed joins the list, such as the All chip, which starts
// out painted but unlisted.
void FilterItem::OnPopupOpened() {
    if (!ShowsSelected() || InSelectedList() || !filterController) return;
    filterController->AddFilterToList(*this);
    ShowLook(true);
}

// Undoes choices closed without apply: the panel chip put its pair in the list, but the quick-row
// twin still looks deselected and so takes the pair out.
void FilterItem::OnPopupClosed() {
    if (ShowsSelected() || !InSelectedList() || !filterController) return;
    filterController->RemoveFilterFromList(*this);
    ShowLook(false);
}

// Clears chips still painted from the previous filter whose pair was deselected in the panel.
void FilterItem::OnPopupApplied() {
    if (ShowsSelected() && !InSelectedList()) ClearSelectedFilters();
}

}  // namespace Zorvik::Lobby
