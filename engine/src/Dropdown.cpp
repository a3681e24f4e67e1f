/*
 * A selector that keeps a list of options and the index of the chosen one, and builds its open
 * list from ordinary game objects when needed. Show places a transparent, screen-wide blocker and
 * the list under the topmost ancestor, outside the dropdown's own parents. A click on a row goes
 * through Pick, which sets the value and closes the list; a click on the blocker only closes it.
 * The index is clamped when it is set, and an empty list of options uses 0.
 */
#include "engine/Dropdown.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/ScrollRect.h"

namespace Zorvik::Engine {

namespace {

GameObject* TopAncestor(GameObject* object) {
    while (object->Parent()) object = object->Parent();
    return object;
}

void DestroyIfAlive(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get(); o && !o->IsDestroyPending()) Destroy(o);
}

// A child spanning its parent's width, itemHeight tall, whose top edge sits at y.
void PlaceRow(GameObject* row, float y, float height) {
    RectTransform& rect = row->Rect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0, 0};
    rect.sizeDelta = {0, height};
    rect.anchoredPosition = {0, y};
}

}  // namespace

// Clamping comes before the comparison: with three options and index 2 chosen, SetValue(9) changes
// nothing and raises no event. The caption is updated before listeners run, so they see the new
// text.
void Dropdown::SetValue(int value) {
    const int clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    OnValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = Clamp(value);
    RefreshShownValue();
}

// The index may move here without OnValueChanged: index 4 becomes 2 when the new list has three
// options.
void Dropdown::SetOptions(std::vector<std::string> newOptions) {
    options = std::move(newOptions);
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // The index needs no clamping, as the list can only have grown.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Label* caption = captionText.Get()) caption->SetText(CaptionOf(value_));
}

const std::string& Dropdown::CaptionOf(int index) const {
    // A reference is returned, so the out-of-range case needs a string that outlives the call.
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(options.size())) return none;
    return options[static_cast<std::size_t>(index)];
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty() || !IsActiveAndEnabled() || !IsInteractable()) return;
    GameObject* root = TopAncestor(gameObject());
    BuildScope scope;
    BuildBlocker(root);
    BuildList(root);
}

void Dropdown::Hide() {
    DestroyIfAlive(list_);
    DestroyIfAlive(blocker_);
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Describe(WidgetInfo& info) const {
    Selectable::Describe(info);
    info.type = "Dropdown";
    const Label* caption = captionText.Get();
    info.text = caption ? caption->PlainText() : CaptionOf(value_);
}

void Dropdown::Start() { RefreshShownValue(); }

// The open list hangs under the top ancestor, not under this object, so it would stay on screen if
// it were not removed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

int Dropdown::Clamp(int value) const {
    if (options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

// Listeners run while the list still exists. If the options have shrunk since the rows were built,
// SetValue clamps the row's old index.
void Dropdown::Pick(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::BuildBlocker(GameObject* root) {
    // The screen's corners are mapped into the root's space, so the blocker covers the screen even
    // when the root is moved or scaled: under a root scaled by 2, a 1920 by 1080 screen needs a
    // size of 960 by 540.
    const Affine2D screenToRoot = root->LocalToScreen().Inverse();
    const Vec2 topLeft = screenToRoot.Apply({0, 0});
    const Vec2 bottomRight = screenToRoot.Apply(Engine::Current().ScreenSize());
    GameObject* blocker = GameObject::Create("DropdownBlocker", root);
    blocker->Rect().Anchor({0, 0}, bottomRight - topLeft, topLeft);
    blocker->AddComponent<Image>()->color = Color::Clear();
    // Held as a Ref and looked up at each click, because the dropdown may be gone by the time the
    // handler runs.
    const Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->OnClick.Add([self] {
        if (Dropdown* dropdown = self.Get()) dropdown->Hide();
    });
    blocker_ = blocker;
}

void Dropdown::BuildList(GameObject* root) {
    // Leads from the dropdown's space to the screen and from there back into the root's space.
    const Affine2D toRoot = root->LocalToScreen().Inverse() * gameObject()->LocalToScreen();
    const Vec2 size = gameObject()->Size();
    const Vec2 topLeft = toRoot.Apply({0, 0});
    const Vec2 bottomLeft = toRoot.Apply({0, size.y});
    const float width = toRoot.Apply({size.x, size.y}).x - bottomLeft.x;
    const float contentHeight = itemHeight * static_cast<float>(options.size());
    const float listHeight = std::min(contentHeight, maxListHeight);

    Vec2 origin = bottomLeft;
    const float screenBottom = Engine::Current().ScreenSize().y;
    const float listBottomOnScreen = root->LocalToScreen().Apply({origin.x, origin.y + listHeight}).y;
    const float listTopIfAbove = root->LocalToScreen().Apply({origin.x, topLeft.y - listHeight}).y;
    // Opens upwards only if the list would pass the screen's bottom and fits above. With an
    // unscaled root, a screen 1080 high, a dropdown at 1000..1040 and a list 200 high, the bottom
    // would be 1240, so the list starts at 800. If neither side fits, it stays below.
    if (listBottomOnScreen > screenBottom && listTopIfAbove >= 0) origin.y = topLeft.y - listHeight;

    GameObject* list = GameObject::Create("DropdownList", root);
    list->Rect().Anchor({0, 0}, {width, listHeight}, origin);
    list->AddComponent<Image>()->color = listColor;
    list->AddComponent<RectMask>();
    auto* scroll = list->AddComponent<ScrollRect>();

    GameObject* content = GameObject::Create("Content", list);
    PlaceRow(content, 0, contentHeight);
    // Scrolls the chosen row to the top, but not beyond the end of the content. With ten rows of
    // 40 in a list 200 high, row 2 gives -80, while row 8 would give -320 and is held at -200.
    content->Rect().anchoredPosition.y =
        -std::min(itemHeight * static_cast<float>(value_), std::max(0.0f, contentHeight - listHeight));
    scroll->content = content;

    const Ref<Dropdown> self(this);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* row = GameObject::Create("Item " + std::to_string(i), content);
        PlaceRow(row, itemHeight * static_cast<float>(i), itemHeight);
        row->AddComponent<Image>()->color = index == value_ ? selectedItemColor : itemColor;
        // The row is known by its index, so options with equal text remain distinct.
        row->AddComponent<Button>()->OnClick.Add([self, index] {
            if (Dropdown* dropdown = self.Get()) dropdown->Pick(index);
        });
        GameObject* text = GameObject::Create("Label", row);
        text->Rect().Stretch(16, 0, 16, 0);
        auto* label = text->AddComponent<Label>();
        label->SetText(options[i]);
        label->fontSize = itemFontSize;
        label->color = itemTextColor;
        label->alignment = TextAlign::Left;
        label->wrap = false;
    }
    list_ = list;
}

}  // namespace Zorvik::Engine
