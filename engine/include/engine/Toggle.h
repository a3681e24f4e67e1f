#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Selectable.h"

namespace Zorvik::Engine {

class ToggleGroup;

// An on/off switch flipped by a click. graphic (a checkmark object) is active exactly while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> OnValueChanged;
    Ref<GameObject> graphic;

    bool IsOn() const { return isOn_; }
    // In a group, switching on turns the other members off (they notify too when notify is set).
    void SetIsOn(bool on, bool notify = true);
    // Joins the group (null: leaves it); joining while on turns the group's other members off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_.Get(); }

    void OnPointerClick(const PointerEventData& data) override;
    void Describe(WidgetInfo& info) const override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowGraphic() const;

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on. Unless allowSwitchOff, a click on the toggle that is on
// leaves it on; code can still switch it off with SetIsOn(false).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(const Toggle* toggle);
    void TurnOthersOff(const Toggle* keep, bool notify);
    std::vector<Toggle*> Members() const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Zorvik::Engine
