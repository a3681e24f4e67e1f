#include "engine/DrawList.h"

#include <algorithm>
#include <cstring>

namespace Zorvik::Engine {

namespace {

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameBytes(const T* a, const T* b, std::size_t count) {
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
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

std::size_t DrawList::CommonPrefix(const DrawList& other) const {
    const std::size_t count = std::min(commands_.size(), other.commands_.size());
    std::size_t i = 0;
    while (i < count && SameCall(other, i)) ++i;
    return i;
}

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
    Command command;
    command.color = clear;
    commands_.push_back(command);
}

void DrawList::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                             const Sprite* sprite) {
    Command command;
    command.kind = Kind::Triangles;
    command.first = vertices_.size();
    command.count = vertices.size();
    command.firstIndex = indices_.size();
    command.indexCount = indices.size();
    if (sprite) {
        command.sprite = sprite;
        command.pixels = sprite->rgba.data();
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

bool DrawList::SaveScreenshot(const std::string& /*path*/) { return false; }

float DrawList::Width(std::string_view utf8, float size, bool bold) const {
    return metrics_->Width(utf8, size, bold);
}

float DrawList::LineHeight(float size, bool bold) const { return metrics_->LineHeight(size, bold); }

}  // namespace Zorvik::Engine
