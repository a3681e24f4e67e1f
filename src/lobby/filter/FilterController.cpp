/*
 * Keeps the tournament filter in two forms: the chips selected, and the id lists used to fetch
 * tournaments. A press on a quick-row chip arrives through the subscriptions made in OnEnable,
 * which edit the id lists and raise FilterUpdated. The selection list is changed separately, by
 * the chips themselves. Resets touch that list and the chips' looks but leave the id lists alone.
 * While a join is in progress, presses don't change the id lists.
 */
#include "lobby/filter/FilterController.h"

#include <algorithm>

#include "lobby/MainMenuManager.h"

namespace Zorvik::Lobby {

namespace {

bool SameChip(const Engine::Ref<FilterItem>& a, FilterType type, int id) { return a && a->Matches(type, id); }

}  // namespace

void FilterController::Awake() {
    tournamentTypeParams.clear();
    entryAmountFilterParams.clear();
    unsubscribe_.push_back(
        MainMenuManager::TournamentJoined.Subscribe([this](std::int64_t) { isPlayerJoining = false; }));
    unsubscribe_.push_back(MainMenuManager::TournamentJoinProcessInitiated.Subscribe(
        [this](bool joining) { isPlayerJoining = joining; }));
}

// Chips must be in filterItems by now; one registered later isn't heard until the next enable.
void FilterController::OnEnable() {
    for (const Engine::Ref<FilterItem>& chip : filterItems) {
        if (!chip) continue;
        const auto selected =
            chip->FilterSelected.Add([this](FilterType type, int id) { UpdateFilterParams(type, id); });
        const auto deselected =
            chip->FilterDeSelected.Add([this](FilterType type, int id) { UpdateFilterDeselect(type, id); });
        // A scene going away may destroy the chips, and their events, before this controller.
        chipSubscriptions_.push_back([chip, selected, deselected] {
            if (!chip) return;
            chip->FilterSelected.Remove(selected);
            chip->FilterDeSelected.Remove(deselected);
        });
    }
}

void FilterController::OnDisable() {
    for (const auto& remove : chipSubscriptions_) remove();
    chipSubscriptions_.clear();
}

void FilterController::OnDestroy() {
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
}

void FilterController::Start() {
    for (const Engine::Ref<FilterItem>& chip : filterItems) {
        if (!chip || chip->filterType == FilterType::All) continue;
        chip->isSelected = false;
        // The event is static, so it repaints each subscribed chip with this pair, not just this
        // one.
        OnFilterItemDeselected.Invoke(chip->filterType, chip->filterID);
    }
}

FilterController::Params* FilterController::ListFor(FilterType type) {
    if (type == FilterType::TournamentTypeFilter) return &tournamentTypeParams;
    if (type == FilterType::EntryAmountType) return &entryAmountFilterParams;
    return nullptr;
}

void FilterController::UpdateFilterParams(FilterType type, int id) {
    if (isPlayerJoining) return;
    if (type == FilterType::All) {
        tournamentTypeParams.clear();
        entryAmountFilterParams.clear();
    } else if (Params* list = ListFor(type);
               list && std::find(list->begin(), list->end(), id) == list->end()) {
        list->push_back(id);
    }
    // Raised even when the id was already listed or the type has no list, so a listener may
    // receive unchanged lists.
    FilterUpdated.Invoke(tournamentTypeParams, entryAmountFilterParams);
}

void FilterController::UpdateFilterDeselect(FilterType type, int id) {
    if (isPlayerJoining) return;
    if (type == FilterType::All) {
        tournamentTypeParams.clear();
        entryAmountFilterParams.clear();
    } else if (Params* list = ListFor(type)) {
        list->erase(std::remove(list->begin(), list->end(), id), list->end());
    }
    FilterUpdated.Invoke(tournamentTypeParams, entryAmountFilterParams);
}

// Compares by type and id, not by object, so a panel chip counts as selected when its quick-row
// twin is in the list.
bool FilterController::IsSelected(FilterType type, int id) const {
    return std::any_of(selectedFilterList.begin(), selectedFilterList.end(),
                       [&](const Engine::Ref<FilterItem>& chip) { return SameChip(chip, type, id); });
}

void FilterController::AddFilterToList(FilterItem& chip) {
    if (IsSelected(chip.filterType, chip.filterID)) return;
    selectedFilterList.emplace_back(&chip);
}

void FilterController::RemoveFilterFromList(const FilterItem& chip) {
    // Entries whose chip no longer exists are dropped on the way.
    std::erase_if(selectedFilterList, [&](const Engine::Ref<FilterItem>& entry) {
        return !entry || SameChip(entry, chip.filterType, chip.filterID);
    });
}

// Replaces both lists without raising FilterUpdated; the caller raises it.
void FilterController::InitializeList(const Params& types, const Params& amounts) {
    tournamentTypeParams = types;
    entryAmountFilterParams = amounts;
}

void FilterController::ResetWhere(bool allChips) {
    for (const Engine::Ref<FilterItem>& chip : filterItems) {
        // With allChips true this keeps just the chips of type All, with false just the others.
        if (!chip || (chip->filterType == FilterType::All) != allChips) continue;
        RemoveFilterFromList(*chip);
        OnFilterItemDeselected.Invoke(chip->filterType, chip->filterID);
    }
}

void FilterController::ResetRemainingFilters() { ResetWhere(false); }

// Resets the chips of type All and nothing else; type and amount chips keep their state.
void FilterController::ResetAllFilters() { ResetWhere(true); }

}  // namespace Zorvik::Lobby
