/*
 * Keeps an on/off state, shows it by activating a checkmark object, and lets a group hold at most
 * one toggle on when changes go through SetIsOn. Toggles register with their group, which calls
 * back into SetIsOn to switch the others off.
 */
#include "engine/Toggle.h"

#include "engine/GameObject.h"

namespace Zorvik::Engine {

void Toggle::SetIsOn(bool on, bool notify) {
    // The others go off first, so their listeners run before this toggle changes. Those calls pass
    // false and skip this branch, which ends the recursion.
    if (on && group_) group_->TurnOthersOff(this, notify);
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) OnValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    if (!group) return;
    group->Register(this);
    // A toggle that joins while on wins over the one already on.
    if (isOn_) group->TurnOthersOff(this, true);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Only clicks respect allowSwitchOff; SetIsOn(false) from code can still leave the group with
    // none on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Describe(WidgetInfo& info) const {
    Selectable::Describe(info);
    info.type = "Toggle";
    info.text = isOn_ ? "true" : "false";
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) group->Unregister(this);
}

void Toggle::ShowGraphic() const {
    if (GameObject* checkmark = graphic.Get(); checkmark && checkmark->ActiveSelf() != isOn_)
        checkmark->SetActive(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : Members())
        if (toggle->IsOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* toggle : Members()) toggle->SetIsOn(false, notify);
}

void ToggleGroup::Register(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(const Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::TurnOthersOff(const Toggle* keep, bool notify) {
    for (Toggle* toggle : Members())
        if (toggle != keep && toggle->IsOn()) toggle->SetIsOn(false, notify);
}

// Returns a separate list, so listeners may register or unregister toggles while a caller loops
// over it.
std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> members;
    for (const Ref<Toggle>& toggle : toggles_)
        if (Toggle* t = toggle.Get()) members.push_back(t);
    return members;
}

}  // namespace Zorvik::Engine
