/*
 * Measures objects and places the children of layout groups. Sizes are gathered upwards:
 * GetLayoutSizes asks an object's group, label or image, and a group asks its children in turn.
 * Positions are handed downwards: Arrange computes a rectangle for each child and Apply writes it
 * to the child's RectTransform. Widths are settled before heights throughout, because the height
 * of wrapped text depends on its width. A fitter resizes its object before the group on that
 * object arranges within it, both in LateUpdate and in a forced rebuild.
 */
#include "engine/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"

namespace Zorvik::Engine {

namespace {

// Axis 0 is horizontal and axis 1 vertical in all the code below.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

float PaddingStart(const Padding& p, int axis) { return axis == 0 ? p.left : p.top; }
float PaddingEnd(const Padding& p, int axis) { return axis == 0 ? p.right : p.bottom; }
float PaddingTotal(const Padding& p, int axis) { return PaddingStart(p, axis) + PaddingEnd(p, axis); }

// A disabled component counts as absent, so switching one off removes its influence on the layout.
template <class T>
T* EnabledComponent(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->Enabled() ? component : nullptr;
}

// The first enabled source wins: group, then label, then an image with a sprite. The width matters
// only for heights, where a label wraps to it.
LayoutSizes OwnSizes(const GameObject& object, int axis, float width) {
    LayoutSizes sizes;
    if (const auto* group = EnabledComponent<LayoutGroup>(object)) return group->Sizes(axis, width);
    if (const auto* label = EnabledComponent<Label>(object)) {
        sizes.preferred = axis == 0 ? label->PreferredSize(0).x : label->PreferredSize(width).y;
    } else if (const auto* image = EnabledComponent<Image>(object); image && image->sprite) {
        sizes.preferred = static_cast<float>(axis == 0 ? image->sprite->width : image->sprite->height);
    }
    return sizes;
}

// sizeDelta holds the size beyond the span of the anchors. With anchors 0 and 1 in a parent 800
// wide, a size of 300 is stored as -500.
void SetAxisSize(GameObject& object, int axis, float size) {
    RectTransform& rect = object.Rect();
    const float anchorSpan =
        (At(rect.anchorMax, axis) - At(rect.anchorMin, axis)) * At(object.ParentSize(), axis);
    const float delta = size - anchorSpan;
    if (At(rect.sizeDelta, axis) != delta) Axis(rect.sizeDelta, axis) = delta;
}

// Any mode but MinSize yields the preferred size, so callers must rule out Unconstrained first.
float FitTarget(const LayoutSizes& sizes, ContentSizeFitter::FitMode mode) {
    return mode == ContentSizeFitter::FitMode::MinSize ? sizes.min : sizes.preferred;
}

// Works from the top down: the object's own size must be final before its group arranges, and the
// group must have sized the children before they arrange their own.
void Rebuild(GameObject& object) {
    if (auto* fitter = EnabledComponent<ContentSizeFitter>(object)) fitter->Apply();
    if (auto* group = EnabledComponent<LayoutGroup>(object)) group->Apply(true);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (child->ActiveSelf() && !child->IsDestroyPending()) Rebuild(*child);
    }
}

}  // namespace

LayoutSizes GetLayoutSizes(const GameObject& object, int axis, float width) {
    LayoutSizes sizes = OwnSizes(object, axis, width);
    // An enabled LayoutElement overrides the measured sizes field by field. A negative value
    // leaves the measured one in place, while zero is a real override.
    if (const auto* element = EnabledComponent<LayoutElement>(object)) {
        const float min = axis == 0 ? element->minWidth : element->minHeight;
        const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        if (min >= 0) sizes.min = min;
        if (preferred >= 0) sizes.preferred = preferred;
        if (flexible >= 0) sizes.flexible = flexible;
    }
    // Keeps preferred at or above min, which the std::clamp in ArrangeAxis relies on. Min 120 with
    // preferred 80 becomes 120 for both.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void ForceRebuildLayout(GameObject* root) {
    if (root && !root->IsDestroyPending()) Rebuild(*root);
}

void LayoutGroup::ForceRebuild() { ForceRebuildLayout(gameObject()); }

void LayoutGroup::LateUpdate() {
    // The fitter is run from here, so the group arranges in the fitted size whichever of the two
    // components is updated first.
    if (auto* fitter = EnabledComponent<ContentSizeFitter>(*gameObject())) fitter->Apply();
    Apply(false);
}

// Child order is layout order. Sizes and Arrange both use this list, so measuring and placing
// agree on which children count.
std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> children;
    const GameObject* object = gameObject();
    for (std::size_t i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
        if (const auto* element = EnabledComponent<LayoutElement>(*child); element && element->ignoreLayout)
            continue;
        children.push_back(child);
    }
    return children;
}

// Writes a child's rectangle only if it differs from the one this group last applied, or if
// forced. A change other code makes to a child's position therefore stays until the computed
// rectangle changes or a rebuild is forced.
void LayoutGroup::Apply(bool force) {
    const std::vector<Placement> placements = Arrange(gameObject()->Size());
    std::vector<Applied> applied;
    applied.reserve(placements.size());
    for (const Placement& placement : placements) {
        const auto previous = std::find_if(applied_.begin(), applied_.end(), [&](const Applied& a) {
            return a.child.Get() == placement.child;
        });
        applied.push_back({placement.child, placement.rect});
        if (!force && previous != applied_.end() && previous->rect == placement.rect) continue;
        RectTransform& rect = placement.child->Rect();
        // Both anchors go to the parent's origin, so sizeDelta is the full size and the position
        // refers to the pivot. A rectangle at (10, 20) of size (100, 40) with pivot (0.5, 0.5)
        // gets position (60, 40).
        rect.anchorMin = {0, 0};
        rect.anchorMax = {0, 0};
        rect.sizeDelta = placement.rect.Size();
        rect.anchoredPosition = placement.rect.Min() + placement.rect.Size() * rect.pivot;
    }
    // Replaced only after the loop, which still searches the old list. Children that left the
    // layout are forgotten, so they are written again if they return.
    applied_ = std::move(applied);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject& child, int axis,
                                                        float width) const {
    const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes sizes = GetLayoutSizes(child, axis, width);
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // it cannot shrink. Its flexible share is kept and can still widen its slot.
    if (!control) {
        const float own = At(child.Size(), axis);
        sizes.min = own;
        sizes.preferred = own;
    }
    // Forced expansion gives each child a weight of at least 1; a larger weight of its own stays.
    if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

// Turns sizes along one axis into positions and lengths. Across the main axis each child is placed
// on its own in the whole available length; along it the children follow one another and share the
// room.
std::vector<HorizontalOrVerticalLayoutGroup::Slot> HorizontalOrVerticalLayoutGroup::ArrangeAxis(
    const std::vector<LayoutSizes>& sizes, int axis, float length) const {
    const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    const float align = At(AlignmentFraction(childAlignment), axis);
    const float start = PaddingStart(padding, axis);
    std::vector<Slot> slots;
    slots.reserve(sizes.size());
    if (axis != mainAxis_) {
        const float available = length - PaddingTotal(padding, axis);
        for (const LayoutSizes& s : sizes) {
            // A flexible child fills the available length but never falls below its min. Otherwise
            // the length is held between min and preferred: with 200 available, min 50 and
            // preferred 120, the child gets 120.
            const float size = !control         ? s.preferred
                               : s.flexible > 0 ? std::max(available, s.min)
                                                : std::clamp(available, s.min, s.preferred);
            slots.push_back({start + (available - size) * align, size});
        }
        return slots;
    }
    // The empty case is tested first because size() - 1 is unsigned and would wrap to a huge
    // number.
    const float gaps = sizes.empty() ? 0 : spacing * static_cast<float>(sizes.size() - 1);
    const float available = length - PaddingTotal(padding, axis) - gaps;
    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    for (const LayoutSizes& s : sizes) {
        totalMin += s.min;
        totalPreferred += s.preferred;
        totalFlexible += s.flexible;
    }
    // Short of room, every child shrinks from preferred towards minimum by the same fraction.
    const float shrink = totalPreferred > totalMin
                             ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
                             : 1.0f;
    const float surplus = std::max(0.0f, available - totalPreferred);
    const bool grow = surplus > 0 && totalFlexible > 0;
    // Growing children use up the whole surplus, so alignment moves the start only when nothing
    // grows.
    float position = start + (grow ? 0 : surplus * align);
    for (const LayoutSizes& s : sizes) {
        float slot = s.min + (s.preferred - s.min) * shrink;
        // Surplus is shared by weight: 90 among weights 1 and 2 adds 30 and 60.
        if (grow) slot += surplus * s.flexible / totalFlexible;
        const float size = control ? slot : s.preferred;
        // An uncontrolled child keeps its size and is aligned inside a slot that may be larger.
        // The next position advances by the slot, not by the child's size.
        slots.push_back({position + (slot - size) * align, size});
        position += slot + spacing;
    }
    return slots;
}

std::vector<HorizontalOrVerticalLayoutGroup::Slot> HorizontalOrVerticalLayoutGroup::ArrangeWidths(
    const std::vector<GameObject*>& children, float width) const {
    std::vector<LayoutSizes> widths;
    widths.reserve(children.size());
    for (const GameObject* child : children) widths.push_back(ChildSizes(*child, 0, 0));
    return ArrangeAxis(widths, 0, width);
}

// Each child's height is measured at the width it has just been given, so wrapped text reserves
// the lines it will really need.
std::vector<LayoutGroup::Placement> HorizontalOrVerticalLayoutGroup::Arrange(Vec2 size) const {
    const std::vector<GameObject*> children = LayoutChildren();
    const std::vector<Slot> xs = ArrangeWidths(children, size.x);
    std::vector<LayoutSizes> heights;
    heights.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i)
        heights.push_back(ChildSizes(*children[i], 1, xs[i].size));
    const std::vector<Slot> ys = ArrangeAxis(heights, 1, size.y);
    std::vector<Placement> placements;
    placements.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i)
        placements.push_back({children[i], {xs[i].position, ys[i].position, xs[i].size, ys[i].size}});
    return placements;
}

// Sums children and gaps along the main axis and takes the largest child across it. A vertical
// group with preferred heights 30 and 50, spacing 10 and padding 5 at each end prefers 100.
LayoutSizes HorizontalOrVerticalLayoutGroup::Sizes(int axis, float width) const {
    const std::vector<GameObject*> children = LayoutChildren();
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    if (axis == 0) {
        for (const GameObject* child : children) sizes.push_back(ChildSizes(*child, 0, 0));
    } else {
        // Repeats the width pass that Arrange makes, so heights are measured at the widths the
        // children would get.
        const std::vector<Slot> xs = ArrangeWidths(children, width);
        for (std::size_t i = 0; i < children.size(); ++i)
            sizes.push_back(ChildSizes(*children[i], 1, xs[i].size));
    }
    const float pad = PaddingTotal(padding, axis);
    LayoutSizes total{pad, pad, 0};
    if (axis == mainAxis_) {
        for (const LayoutSizes& s : sizes) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        }
        if (!sizes.empty()) {
            const float gaps = spacing * static_cast<float>(sizes.size() - 1);
            total.min += gaps;
            total.preferred += gaps;
        }
        return total;
    }
    float min = 0, preferred = 0;
    for (const LayoutSizes& s : sizes) {
        min = std::max(min, s.min);
        preferred = std::max(preferred, s.preferred);
        total.flexible = std::max(total.flexible, s.flexible);
    }
    total.min += min;
    total.preferred += preferred;
    return total;
}

// Returns at least 1 in every case, since callers divide by the result.
int GridLayoutGroup::Columns(int count, float width) const {
    const int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) return fixed;
    // Rounds up: 7 children in 3 rows need 3 columns.
    if (constraint == Constraint::FixedRowCount) return std::max(1, (count + fixed - 1) / fixed);
    const float step = cellSize.x + spacing.x;
    // Without a positive step the division below has no meaning, so all children go in one row.
    if (!(step > 0)) return std::max(1, count);
    // The last column has no gap after it, so one spacing is added to the room. A width of 320
    // without padding, with cells of 100 and gaps of 10, gives 330 / 110 = 3 columns.
    const float room = width - PaddingTotal(padding, 0) + spacing.x;
    // A tiny slack so that a width of exactly n cells is not lost to rounding.
    const float fit = std::floor((room + 0.001f) / step);
    const int limit = std::max(1, count);
    // Written as a negated test so that NaN also ends at 1. The comparison with the limit is made
    // in float, so a huge or infinite fit is never converted to int.
    if (!(fit >= 1)) return 1;
    return fit >= static_cast<float>(limit) ? limit : static_cast<int>(fit);
}

LayoutSizes GridLayoutGroup::Sizes(int axis, float width) const {
    const int count = static_cast<int>(LayoutChildren().size());
    const auto extent = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    const float pad = PaddingTotal(padding, axis);
    if (axis == 0) {
        if (constraint == Constraint::Flexible) {
            // The width is not known yet, so a flexible grid prefers a nearly square shape: 5
            // children ask for 3 columns. Its minimum is a single column.
            const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            return {pad + extent(std::min(count, 1), cellSize.x, spacing.x),
                    pad + extent(columns, cellSize.x, spacing.x), 0};
        }
        // Fewer children than fixed columns take only the width of the columns they fill.
        const float fixed = pad + extent(std::min(count, Columns(count, width)), cellSize.x, spacing.x);
        return {fixed, fixed, 0};
    }
    const int columns = Columns(count, width);
    const int rows = (count + columns - 1) / columns;
    const float height = pad + extent(rows, cellSize.y, spacing.y);
    return {height, height, 0};
}

std::vector<LayoutGroup::Placement> GridLayoutGroup::Arrange(Vec2 size) const {
    const std::vector<GameObject*> children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return {};
    // Limited to the number of children, so alignment works on the columns in use and not on empty
    // ones.
    const int columns = std::min(Columns(count, size.x), count);
    const int rows = (count + columns - 1) / columns;
    const Vec2 step = cellSize + spacing;
    // Each step includes a gap, so the one after the last cell is taken off: 3 columns of 100 with
    // gaps of 10 span 320.
    const Vec2 block{static_cast<float>(columns) * step.x - spacing.x,
                     static_cast<float>(rows) * step.y - spacing.y};
    const Vec2 available{size.x - PaddingTotal(padding, 0), size.y - PaddingTotal(padding, 1)};
    const Vec2 origin =
        Vec2{padding.left, padding.top} + (available - block) * AlignmentFraction(childAlignment);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    std::vector<Placement> placements;
    placements.reserve(children.size());
    for (int i = 0; i < count; ++i) {
        // Cells are filled row by row, and the start corner only mirrors the indices. With 3
        // columns from the right, child 0 lands in column 2 and child 3 in column 2 of the next
        // row.
        const int column = fromRight ? columns - 1 - i % columns : i % columns;
        const int row = fromBottom ? rows - 1 - i / columns : i / columns;
        const Vec2 position = origin + Vec2{static_cast<float>(column), static_cast<float>(row)} * step;
        placements.push_back(
            {children[static_cast<std::size_t>(i)], {position.x, position.y, cellSize.x, cellSize.y}});
    }
    return placements;
}

void ContentSizeFitter::ForceRebuild() { ForceRebuildLayout(gameObject()); }

void ContentSizeFitter::Apply() {
    GameObject& object = *gameObject();
    // The horizontal fit comes first because the vertical one reads the object's width to measure
    // its height.
    if (horizontalFit != FitMode::Unconstrained)
        SetAxisSize(object, 0, FitTarget(GetLayoutSizes(object, 0, 0), horizontalFit));
    if (verticalFit != FitMode::Unconstrained)
        SetAxisSize(object, 1, FitTarget(GetLayoutSizes(object, 1, object.Size().x), verticalFit));
}

void ContentSizeFitter::LateUpdate() {
    // A layout group on the same object fits first and then arranges, in its own LateUpdate.
    if (EnabledComponent<LayoutGroup>(*gameObject())) return;
    Apply();
}

}  // namespace Zorvik::Engine
