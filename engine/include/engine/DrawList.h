#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.h"

namespace Zorvik::Engine {

// A frame's drawing calls, kept so that they can be compared with the previous frame's and only
// handed to the real renderer when they differ. Text is measured by the given metrics.
class DrawList final : public IRenderer {
public:
    explicit DrawList(const ITextMetrics& metrics) : metrics_(&metrics) {}

    void SetMetrics(const ITextMetrics& metrics) { metrics_ = &metrics; }
    void Clear();
    std::size_t Size() const { return commands_.size(); }
    // Plays the calls from first up to end into renderer in the order they were made.
    void Replay(IRenderer& renderer, std::size_t first, std::size_t end) const;
    // How many calls from the start are the same in both lists.
    std::size_t CommonPrefix(const DrawList& other) const;
    // The last call boundary at or before end that lies outside every clip and after the frame began.
    std::size_t UnclippedBoundary(std::size_t end) const;
    bool operator==(const DrawList& other) const;
    // The area covering what every call that differs from before's draws, now and before, when both
    // lists make the same calls in the same clips and differ only in what some of them draw.
    std::optional<Rect> Damage(const DrawList& before) const;
    // Plays the frame over the renderer's last picture inside area only: the background there, then
    // the calls that reach into it.
    void ReplayOver(IRenderer& renderer, const Rect& area) const;

    void BeginFrame(Color clear) override;
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                       const Sprite* sprite) override;
    void DrawText(std::string_view utf8, const TextStyle& style, const Affine2D& transform) override;
    void PushClip(const Rect& screenRect) override;
    void PopClip() override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;

    float Width(std::string_view utf8, float size, bool bold) const override;
    float LineHeight(float size, bool bold) const override;

private:
    enum class Kind { Begin, Triangles, Text, PushClip, PopClip, End };
    struct Command {
        Kind kind = Kind::Begin;
        Color color;  // the clear colour
        Rect clip;
        std::size_t first = 0;  // into vertices_ and indices_, or text_
        std::size_t count = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        // A sprite counts as the same only with the same pixels at the same place.
        const Sprite* sprite = nullptr;
        const void* pixels = nullptr;
        std::uint64_t fingerprint = 0;
        int spriteWidth = 0;
        int spriteHeight = 0;
        TextStyle style;
        Affine2D transform;
        bool operator==(const Command&) const = default;
    };

    bool SameCall(const DrawList& other, std::size_t i) const;
    bool SameDrawing(const DrawList& other, std::size_t i) const;
    // Where a drawing call may put pixels: its triangles' bounds, or its text's with room for the
    // glyphs and outline that reach past the line.
    Rect Bounds(std::size_t i) const;

    const ITextMetrics* metrics_;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::string text_;
};

}  // namespace Zorvik::Engine
