/*
 * Records renderer calls as commands, with their vertices, indices and text packed into shared
 * arrays, so that a frame can be compared with an earlier one and replayed in whole or in part.
 * Commands refer to their data by offset, so the arrays only grow until Clear empties them
 * together with the commands. CommonPrefix and UnclippedBoundary find how much of the start can be
 * kept; Damage and ReplayOver instead find and redraw the area that changed. Measuring text goes
 * through metrics_, which must be set by then.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Zorvik::Engine {

namespace {

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The sizes must match before memcmp may read both buffers. Empty vectors are settled without
    // it, since their data pointer may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameBytes(const T* a, const T* b, std::size_t count) {
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

// A growing bounding box that starts inside out, so the first point sets both corners. After
// adding (3, 4), low and high are both (3, 4): the box has no size, yet it no longer counts as
// empty.
struct Extent {
    Vec2 low{1e30f, 1e30f};
    Vec2 high{-1e30f, -1e30f};

    void Add(Vec2 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    void Add(const Rect& r) {
        Add(r.Min());
        Add(r.Max());
    }
    bool Empty() const { return high.x < low.x; }
    Rect ToRect() const { return {low.x, low.y, high.x - low.x, high.y - low.y}; }
};

// The comparisons are strict, so rectangles that merely touch do not overlap: x ranges 0..10 and
// 10..20 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    text_.clear();
}

bool DrawList::operator==(const DrawList& other) const {
    // Vertices and indices are plain numbers, so their bytes compare them, and fast.
    return commands_ == other.commands_ && SameBytes(vertices_, other.vertices_) &&
           SameBytes(indices_, other.indices_) && text_ == other.text_;
}

// Equal calls before i put their data at the same offsets, so only the call's own data is compared.
bool DrawList::SameCall(const DrawList& other, std::size_t i) const {
    const Command& c = commands_[i];
    if (!(c == other.commands_[i])) return false;
    if (c.kind == Kind::Triangles)
        return SameBytes(vertices_.data() + c.first, other.vertices_.data() + c.first, c.count) &&
               SameBytes(indices_.data() + c.firstIndex, other.indices_.data() + c.firstIndex, c.indexCount);
    if (c.kind == Kind::Text) return text_.compare(c.first, c.count, other.text_, c.first, c.count) == 0;
    return true;
}

// Unlike SameCall, the calls' data may lie at other offsets: an earlier call may have drawn more.
bool DrawList::SameDrawing(const DrawList& other, std::size_t i) const {
    // Expects both calls to be of the same kind, either Triangles or Text; Damage checks this
    // before it calls.
    const Command& a = commands_[i];
    const Command& b = other.commands_[i];
    if (a.kind == Kind::Text)
        return a.style == b.style && a.transform == b.transform &&
               std::string_view(text_).substr(a.first, a.count) ==
                   std::string_view(other.text_).substr(b.first, b.count);
    // The counts are compared before the bytes, so the later comparisons stay within the other
    // list's arrays.
    return a.count == b.count && a.indexCount == b.indexCount && a.sprite == b.sprite &&
           a.pixels == b.pixels && a.fingerprint == b.fingerprint && a.spriteWidth == b.spriteWidth &&
           a.spriteHeight == b.spriteHeight &&
           SameBytes(vertices_.data() + a.first, other.vertices_.data() + b.first, a.count) &&
           SameBytes(indices_.data() + a.firstIndex, other.indices_.data() + b.firstIndex, a.indexCount);
}

// Gives a box that covers what call i draws, leaving clips out of account. Text is padded on each
// side by its size plus outline width: text measured as 100 by 24, at size 20 with outline 2,
// spans -22..122 by -22..46 before the transform. With the identity map the final pixel of margin
// makes that x = -23, y = -23, width 146, height 70.
Rect DrawList::Bounds(std::size_t i) const {
    const Command& c = commands_[i];
    Extent extent;
    if (c.kind == Kind::Text) {
        const float room = c.style.size + c.style.outlineWidth;
        const float width =
            metrics_->Width(std::string_view(text_).substr(c.first, c.count), c.style.size, c.style.bold);
        const float height = metrics_->LineHeight(c.style.size, c.style.bold);
        // All four corners are mapped, because under a rotation any of them may become the
        // outermost.
        for (const Vec2 corner : {Vec2{-room, -room}, Vec2{width + room, -room}, Vec2{-room, height + room},
                                  Vec2{width + room, height + room}})
            extent.Add(c.transform.Apply(corner));
    } else {
        for (std::size_t v = c.first; v < c.first + c.count; ++v) extent.Add(vertices_[v].position);
    }
    if (extent.Empty()) return {};
    // Rasterising may touch the pixel beyond an edge that falls between pixels.
    const Rect r = extent.ToRect();
    return {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
}

// Compares two recordings call by call. No value means they differ in a way an area cannot
// express: the number or kind of calls, the clear colour or a clip. An empty rectangle means
// nothing changed, so callers must tell these two results apart. Otherwise the result is one box
// around all changed calls: a quad that moves from x 10..20 to 30..40 gives 9..41 with the margin
// from Bounds.
std::optional<Rect> DrawList::Damage(const DrawList& before) const {
    if (commands_.size() != before.commands_.size()) return std::nullopt;
    Extent extent;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& now = commands_[i];
        const Command& then = before.commands_[i];
        if (now.kind != then.kind) return std::nullopt;
        switch (now.kind) {
            case Kind::Begin:
                if (!(now.color == then.color)) return std::nullopt;
                break;
            case Kind::PushClip:
                if (!(now.clip == then.clip)) return std::nullopt;
                break;
            case Kind::Triangles:
            case Kind::Text:
                if (SameDrawing(before, i)) break;
                // Both places are needed: the new one to be painted, and the old one to have its
                // former content covered.
                extent.Add(Bounds(i));
                extent.Add(before.Bounds(i));
                break;
            case Kind::PopClip:
            case Kind::End:
                break;
        }
    }
    if (extent.Empty()) return Rect{};
    return extent.ToRect();
}

// Redraws one area over pixels the renderer still holds from the frame before. BeginFrame is not
// called; a quad in the clear colour stands in for it, confined to the area. Clip calls are
// replayed even when they lie outside, so that pushes and pops stay balanced, while drawing calls
// that miss the area are skipped.
void DrawList::ReplayOver(IRenderer& renderer, const Rect& area) const {
    renderer.PushClip(area);
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.kind == Kind::Begin) {
            const Vertex corner{area.Min(), c.color, {}};
            const std::array<Vertex, 4> background{corner, Vertex{{area.x + area.width, area.y}, c.color, {}},
                                                   Vertex{area.Max(), c.color, {}},
                                                   Vertex{{area.x, area.y + area.height}, c.color, {}}};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const std::array<int, 6> quad{0, 1, 2, 0, 2, 3};
            renderer.DrawTriangles(background, quad, nullptr);
        } else if (c.kind == Kind::End) {
            // Undoes the clip pushed at the top before the frame ends. The recording must
            // therefore contain its End call, or that clip stays open.
            renderer.PopClip();
            Replay(renderer, i, i + 1);
        } else if ((c.kind != Kind::Triangles && c.kind != Kind::Text) || Overlap(Bounds(i), area)) {
            Replay(renderer, i, i + 1);
        }
    }
}

// Counts the leading calls that are equal in both lists. It has to start at 0 and stop at the
// first difference, because SameCall relies on equal offsets.
std::size_t DrawList::CommonPrefix(const DrawList& other) const {
    const std::size_t count = std::min(commands_.size(), other.commands_.size());
    std::size_t i = 0;
    while (i < count && SameCall(other, i)) ++i;
    return i;
}

// Finds the longest run of leading calls, at most end, that leaves no clip open and does not
// finish on End, so replay can resume there without restoring clips. For Begin, Triangles,
// PushClip, Text, PopClip, an end of 4 gives 2, and an end of 5 gives 5.
std::size_t DrawList::UnclippedBoundary(std::size_t end) const {
    std::size_t boundary = 0;
    int depth = 0;
    for (std::size_t i = 0; i < std::min(end, commands_.size()); ++i) {
        if (commands_[i].kind == Kind::PushClip) ++depth;
        if (commands_[i].kind == Kind::PopClip) --depth;
        if (depth == 0 && commands_[i].kind != Kind::End) boundary = i + 1;
    }
    return boundary;
}

// Replays the calls from first up to but not including end, which may exceed the list. Sprites are
// kept by pointer, not copied, so they must still exist at this point.
void DrawList::Replay(IRenderer& renderer, std::size_t first, std::size_t end) const {
    for (std::size_t i = first; i < std::min(end, commands_.size()); ++i) {
        const Command& c = commands_[i];
        switch (c.kind) {
            case Kind::Begin:
                renderer.BeginFrame(c.color);
                break;
            case Kind::Triangles:
                renderer.DrawTriangles(std::span(vertices_).subspan(c.first, c.count),
                                       std::span(indices_).subspan(c.firstIndex, c.indexCount), c.sprite);
                break;
            case Kind::Text:
                renderer.DrawText(std::string_view(text_).substr(c.first, c.count), c.style, c.transform);
                break;
            case Kind::PushClip:
                renderer.PushClip(c.clip);
                break;
            case Kind::PopClip:
                renderer.PopClip();
                break;
            case Kind::End:
                renderer.EndFrame();
                break;
        }
    }
}

void DrawList::BeginFrame(Color clear) {
    // The kind is not set here, so this relies on a new Command starting out as Kind::Begin.
    Command command;
    command.color = clear;
    commands_.push_back(command);
}

void DrawList::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                             const Sprite* sprite) {
    Command command;
    command.kind = Kind::Triangles;
    // The offsets must be taken before the data is appended, since the old sizes are where the new
    // data begins.
    command.first = vertices_.size();
    command.count = vertices.size();
    command.firstIndex = indices_.size();
    command.indexCount = indices.size();
    if (sprite) {
        command.sprite = sprite;
        command.pixels = sprite->rgba.data();
        // Taken at recording time, so a sprite whose pixels are later edited in place can still be
        // told from its earlier state, although its pointers are the same.
        command.fingerprint = Fingerprint(*sprite);
        command.spriteWidth = sprite->width;
        command.spriteHeight = sprite->height;
    }
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    commands_.push_back(command);
}

void DrawList::DrawText(std::string_view utf8, const TextStyle& style, const Affine2D& transform) {
    Command command;
    command.kind = Kind::Text;
    command.first = text_.size();
    command.count = utf8.size();
    command.style = style;
    command.transform = transform;
    text_.append(utf8);
    commands_.push_back(command);
}

void DrawList::PushClip(const Rect& screenRect) {
    Command command;
    command.kind = Kind::PushClip;
    command.clip = screenRect;
    commands_.push_back(command);
}

void DrawList::PopClip() {
    Command command;
    command.kind = Kind::PopClip;
    commands_.push_back(command);
}

void DrawList::EndFrame() {
    Command command;
    command.kind = Kind::End;
    commands_.push_back(command);
}

// A recording has no pixels to save, so this reports failure.
bool DrawList::SaveScreenshot(const std::string& /*path*/) { return false; }

float DrawList::Width(std::string_view utf8, float size, bool bold) const {
    return metrics_->Width(utf8, size, bold);
}

float DrawList::LineHeight(float size, bool bold) const { return metrics_->LineHeight(size, bold); }

}  // namespace Zorvik::Engine
