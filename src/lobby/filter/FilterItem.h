#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Zorvik::Lobby {

enum class FilterType { All = 0, TournamentTypeFilter = 1, EntryAmountType = 2, None = 3 };

class FilterController;

// One filter chip, in the home screen's quick row (applies at once) or in the filter panel (waits for
// apply). Its look (the sprite shown) is its visible state.
class FilterItem : public Engine::Component {
public:
    FilterType filterType = FilterType::None;
    // A "tournament_type" or an entry-amount band; unused for All.
    int filterID = 0;
    Engine::SpritePtr selectedSprite;
    Engine::SpritePtr deSelectedSprite;
    bool isPopupItem = false;
    Engine::Ref<FilterController> filterController;
    Engine::Ref<Engine::Image> filterItemBG;
    // The caption, recoloured with the look.
    Engine::Ref<Engine::Label> caption;
    bool isPlayerJoining = false;
    bool isSelected = false;

    // Quick-row chips only: the controller updates the filter on these.
    Engine::Event<FilterType, int> FilterSelected;
    Engine::Event<FilterType, int> FilterDeSelected;

    // The chip's press.
    void SelectFilter();
    void DeselectFilter();
    // Looks deselected without touching the selection list.
    void ClearSelectedFilters();
    // Deselected and out of the selection list.
    void ResetFilters();

    bool ShowsSelected() const;
    bool Matches(FilterType type, int id) const { return type == filterType && id == filterID; }
    void SetSelectedSprite(FilterType type, int id);
    void SetDeselectedSprite(FilterType type, int id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowLook(bool selected);
    bool InSelectedList() const;
    void OnPopupOpened();
    void OnPopupClosed();
    void OnPopupApplied();

    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Zorvik::Lobby
