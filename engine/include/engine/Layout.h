#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/TextLayout.h"

namespace Zorvik::Engine {

class GameObject;

struct Padding {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// What an object asks of a layout along one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;  // share of the space left over once every child has its preferred size

    bool operator==(const LayoutSizes&) const = default;
};

// Overrides the sizes an object reports to layout groups and size fitters; negative values leave the
// object's own sizes (from its layout group, label or sprite) in place.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

// The sizes an object reports along axis 0 (width) or axis 1 (height, when its width is width).
LayoutSizes GetLayoutSizes(const GameObject& object, int axis, float width);
// Applies every layout group and size fitter in the subtree now, parents before children.
void ForceRebuildLayout(GameObject* root);

// Positions the active children of its object: each child gets anchors at the parent's top-left, its
// pivot kept, and anchoredPosition and sizeDelta set. Runs in LateUpdate and writes a child only when
// its computed place changes, so children can be animated until the layout itself changes.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAlign childAlignment = TextAlign::TopLeft;

    void ForceRebuild();
    // Computes the children's places and writes the changed ones, or all of them when forced.
    void Apply(bool force);
    // What this group needs along an axis: padding plus its children.
    virtual LayoutSizes Sizes(int axis, float width) const = 0;

protected:
    struct Placement {
        GameObject* child;
        Rect rect;  // in the group object's local space
    };

    void LateUpdate() override;
    // Children taking part in the layout: active, not being destroyed, not ignoring layout.
    std::vector<GameObject*> LayoutChildren() const;
    virtual std::vector<Placement> Arrange(Vec2 size) const = 0;

private:
    struct Applied {
        Ref<GameObject> child;
        Rect rect;
    };
    std::vector<Applied> applied_;
};

// Children in one row (horizontal) or column (vertical). With control of an axis, children get sizes
// between their minimum and preferred, growing by their flexible share; without it they keep their own
// size. Force-expand gives every child a flexible share of at least 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    LayoutSizes Sizes(int axis, float width) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}
    std::vector<Placement> Arrange(Vec2 size) const override;

private:
    struct Slot {
        float position;
        float size;
    };

    LayoutSizes ChildSizes(const GameObject& child, int axis, float width) const;
    std::vector<Slot> ArrangeAxis(const std::vector<LayoutSizes>& sizes, int axis, float length) const;
    std::vector<Slot> ArrangeWidths(const std::vector<GameObject*>& children, float width) const;

    int mainAxis_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Children in equal cells, filled row by row from the start corner; every child gets the cell size.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Corner startCorner = Corner::UpperLeft;

    LayoutSizes Sizes(int axis, float width) const override;

protected:
    std::vector<Placement> Arrange(Vec2 size) const override;

private:
    int Columns(int count, float width) const;
};

// Sizes its own object to what it reports to layout (for example a scroll list's content growing with
// its rows, or a label growing with its text). Anchors are kept; sizeDelta is adjusted.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ForceRebuild();
    void Apply();

protected:
    void LateUpdate() override;
};

}  // namespace Zorvik::Engine
