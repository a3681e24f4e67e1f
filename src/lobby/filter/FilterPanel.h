#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "lobby/filter/FilterController.h"
#include "lobby/filter/FilterItem.h"
#include "ui/Page.h"

namespace Zorvik::Lobby {

// The filter page: type and entry-amount chips whose choice waits for apply.
class FilterPanel : public UI::Page {
public:
    Engine::Ref<FilterController> filterController;
    std::vector<Engine::Ref<FilterItem>> selectedFilterItems;
    FilterController::Params tournamentTypeFilter;
    FilterController::Params entryAmountFilter;

    void OnApplyBtnClicked();
    void OnClearAllBtnClicked();
    void OnCloseButtonClicked();
    void OnPageOpened() override;

private:
    void ShowAllChipSelected();
};

// The chips a filter offers, in order: (type, id, object name, caption key or text).
struct ChipInfo {
    FilterType type;
    int id;
    const char* name;
    const char* key;
    const char* text;
};
// All, the two tournament kinds and the server's four entry-amount bands.
const std::vector<ChipInfo>& QuickRowChips();

// A chip under parent, registered with the controller: <name>/Label.
FilterItem* BuildFilterChip(Engine::GameObject* parent, const ChipInfo& chip, bool popup,
                            FilterController& controller);
// The home screen's row of chips that apply at once, scrolling sideways:
//   <parent>/FilterChips/Content/<chips>
Engine::GameObject* BuildFilterChipRow(Engine::GameObject* parent, FilterController& controller);
// The page, hidden: FilterPanel/{Dim, Sheet/{Title, CloseButton, TypeCaption, Types/<chips>,
//   AmountCaption, Amounts/<chips>, ClearAllButton, ApplyButton}}
FilterPanel* BuildFilterPanel(Engine::Scene& scene, FilterController& controller);

}  // namespace Zorvik::Lobby
