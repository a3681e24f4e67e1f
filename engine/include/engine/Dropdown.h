#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Selectable.h"

namespace Zorvik::Engine {

// A caption showing the chosen option; a click opens the option list under it (above when there is
// no room below). The list is built as the last children of the dropdown's root object: a transparent
// full-screen "DropdownBlocker" whose click closes it, then "DropdownList" (a scroll view) with
// "Content/Item 0", "Content/Item 1", ..., each a Button that picks its option and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    // After editing the options directly, call RefreshShownValue.
    std::vector<std::string> options;
    Ref<Label> captionText;
    Event<int> OnValueChanged;

    float itemHeight = 64;
    float maxListHeight = 448;
    float itemFontSize = 28;
    Color listColor = Color::White();
    Color itemColor = Color::White();
    Color selectedItemColor = Color::Rgb(0xd8e4f0);
    Color itemTextColor = Color::Black();

    int Value() const { return value_; }
    // Clamped to the options; notifies only when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void SetOptions(std::vector<std::string> newOptions);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();
    const std::string& CaptionOf(int index) const;

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* List() const { return list_.Get(); }

    void OnPointerClick(const PointerEventData& data) override;
    void Describe(WidgetInfo& info) const override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    int Clamp(int value) const;
    void Pick(int index);
    void BuildBlocker(GameObject* root);
    void BuildList(GameObject* root);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace Zorvik::Engine
