/*
 * Stands in for a real renderer by copying what it is asked to draw into public vectors that a
 * test can inspect. Each drawing or clip call adds an entry to one ordered list, which points by
 * index into per-kind lists holding the details. BeginFrame empties those lists, so a frame stays
 * readable after EndFrame until the next one begins.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.h"
#include "engine/RichText.h"

namespace Zorvik::Engine::Testing {

// An IRenderer for tests: keeps every call of a frame, in order, and measures text with a fixed-width
// font: 0.5 * size per code point wide, 1.2 * size per line.
class RecordingRenderer : public IRenderer {
public:
    // Vertices and indices are copies, so the caller may reuse its buffers. The sprite is only a
    // pointer and must outlive any test that dereferences it.
    struct Triangles {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        const Sprite* sprite = nullptr;

        // Total area covered, counting overlapping triangles twice.
        float Area() const {
            float area = 0;
            // Writing the bound as i + 2 avoids unsigned underflow on an empty list and ignores an
            // incomplete last triple.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                // A bad index throws from at(), including a negative one, which becomes a huge
                // unsigned value.
                const Vec2 a = vertices.at(static_cast<std::size_t>(indices[i])).position;
                const Vec2 b = vertices.at(static_cast<std::size_t>(indices[i + 1])).position;
                const Vec2 c = vertices.at(static_cast<std::size_t>(indices[i + 2])).position;
                // Half the absolute cross product, so winding does not matter: (0,0), (4,0), (0,3)
                // gives |4 * 3 - 0| / 2 = 6.
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            }
            return area;
        }
        // Covers all vertices, even those no index refers to.
        Rect Bounds() const {
            if (vertices.empty()) return {};
            Vec2 low = vertices.front().position, high = low;
            for (const Vertex& v : vertices) {
                low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
                high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
            }
            return {low.x, low.y, high.x - low.x, high.y - low.y};
        }
    };
    struct Text {
        std::string text;
        TextStyle style;
        Affine2D transform;
        Vec2 Origin() const { return transform.Apply({0, 0}); }
    };
    enum class CallKind { Triangles, Text, PushClip, PopClip };
    struct Call {
        CallKind kind;
        std::size_t index;  // into triangles or texts; into clips for PushClip
    };

    std::vector<Triangles> triangles;
    std::vector<Text> texts;
    std::vector<Rect> clips;  // every pushed clip, in order
    std::vector<Call> calls;
    // Back at zero when pushes and pops balance. Clear leaves it alone, so an unmatched push
    // carries over into later frames, and an extra pop makes it negative.
    int clipDepth = 0;
    int framesBegun = 0;
    int framesEnded = 0;
    Color clearColor;
    std::vector<std::string> screenshots;

    void Clear() {
        triangles.clear();
        texts.clear();
        clips.clear();
        calls.clear();
    }
    float TriangleArea() const {
        float area = 0;
        for (const Triangles& t : triangles) area += t.Area();
        return area;
    }
    // The drawn texts joined in drawing order.
    std::string AllText() const {
        std::string all;
        for (const Text& t : texts) all += t.text;
        return all;
    }
    // Returns the first match in drawing order, or null. The pointer goes into texts, so another
    // DrawText or Clear can invalidate it.
    const Text* FindText(std::string_view part) const {
        for (const Text& t : texts)
            if (t.text.find(part) != std::string::npos) return &t;
        return nullptr;
    }

    float Width(std::string_view utf8, float size, bool /*bold*/) const override {
        // Counts code points, not bytes: three two-byte letters at size 10 measure 15, not 30.
        return 0.5f * size * static_cast<float>(Utf8CodePointCount(utf8));
    }
    float LineHeight(float size, bool /*bold*/) const override { return 1.2f * size; }

    void BeginFrame(Color clear) override {
        Clear();
        clearColor = clear;
        ++framesBegun;
    }
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                       const Sprite* sprite) override {
        // The size is read before the push below, so it is the index the new entry will get.
        calls.push_back({CallKind::Triangles, triangles.size()});
        triangles.push_back({{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, sprite});
    }
    void DrawText(std::string_view utf8, const TextStyle& style, const Affine2D& transform) override {
        calls.push_back({CallKind::Text, texts.size()});
        texts.push_back({std::string(utf8), style, transform});
    }
    void PushClip(const Rect& screenRect) override {
        calls.push_back({CallKind::PushClip, clips.size()});
        clips.push_back(screenRect);
        ++clipDepth;
    }
    void PopClip() override {
        calls.push_back({CallKind::PopClip, 0});
        --clipDepth;
    }
    void EndFrame() override { ++framesEnded; }
    bool SaveScreenshot(const std::string& path) override {
        // Only the path is kept; no image is written.
        screenshots.push_back(path);
        return true;
    }
};

}  // namespace Zorvik::Engine::Testing
