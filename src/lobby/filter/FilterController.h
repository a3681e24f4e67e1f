#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ScrollRect.h"
#include "lobby/filter/FilterItem.h"

namespace Zorvik::Lobby {

// The tournament filter: the chips chosen and the two lists sent with the list request as
// "tournament_type_filter" and "entry_amount_filter".
class FilterController : public Engine::Component {
public:
    using Params = std::vector<int>;

    // Raised to repaint every chip of that (type, id).
    static inline Engine::Event<FilterType, int> OnFilterItemSelected;
    static inline Engine::Event<FilterType, int> OnFilterItemDeselected;
    static inline Engine::Event<> OnFilterPopupOpened;
    static inline Engine::Event<> OnFilterPopupClosed;
    static inline Engine::Event<> OnFilterPopupApplied;

    Engine::Ref<Engine::ScrollRect> filterPanelScrollView;
    // Every chip, quick row and panel.
    std::vector<Engine::Ref<FilterItem>> filterItems;
    // Unique by (type, id).
    std::vector<Engine::Ref<FilterItem>> selectedFilterList;
    Params tournamentTypeParams;
    Params entryAmountFilterParams;
    // (types, amounts): the home list refetches with them.
    Engine::Event<const Params&, const Params&> FilterUpdated;
    bool isPlayerJoining = false;

    void UpdateFilterParams(FilterType type, int id);
    void UpdateFilterDeselect(FilterType type, int id);
    void AddFilterToList(FilterItem& chip);
    void RemoveFilterFromList(const FilterItem& chip);
    void ClearFilterList() { selectedFilterList.clear(); }
    void InitializeList(const Params& types, const Params& amounts);
    void ResetRemainingFilters();
    void ResetAllFilters();
    const std::vector<Engine::Ref<FilterItem>>& GetSelectedFilterList() const { return selectedFilterList; }
    bool IsSelected(FilterType type, int id) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Type chips fill the types list, amount chips the amounts list.
    Params* ListFor(FilterType type);
    void ResetWhere(bool allChips);

    std::vector<std::function<void()>> chipSubscriptions_;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Zorvik::Lobby
