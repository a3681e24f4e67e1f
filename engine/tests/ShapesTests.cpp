/*
 * Checks the triangle meshes made for filled shapes and borders by measuring them instead of
 * comparing coordinates. Summed triangle area is compared with the exact area of the shape, and
 * each triangle must have some area of its own, which catches outline points that fall together. A
 * last test renders three images through a recording renderer to see that each hands over its own
 * geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "RecordingRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Shapes.h"

using namespace Zorvik::Engine;
using Testing::RecordingRenderer;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Half the absolute cross product of two edges, so the winding doesn't matter: (0,0), (80,0),
// (80,30) gives 2400 / 2 = 1200. at() throws on an index outside the mesh instead of reading past
// it.
float TriangleArea(const Mesh& mesh, std::size_t first) {
    const Vec2 a = mesh.vertices.at(static_cast<std::size_t>(mesh.indices.at(first))).position;
    const Vec2 b = mesh.vertices.at(static_cast<std::size_t>(mesh.indices.at(first + 1))).position;
    const Vec2 c = mesh.vertices.at(static_cast<std::size_t>(mesh.indices.at(first + 2))).position;
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Overlapping triangles count twice, so a matching sum also speaks against overlap. Testing i + 2
// against the size keeps an empty mesh from wrapping below zero.
float MeshArea(const Mesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) area += TriangleArea(mesh, i);
    return area;
}

struct CoincidingCase {
    const char* name;
    ImageShape shape;
    float radius;
    Rect rect;
    float area;
    int vertices;  // 0: any
};

void PrintTo(const CoincidingCase& c, std::ostream* out) { *out << c.name; }

class CoincidingPoints : public ::testing::TestWithParam<CoincidingCase> {};

// Outlines whose points fall together, as where arcs meet, give
// neither repeated vertices nor triangles without area, and still cover the shape.
TEST_P(CoincidingPoints, AreLeftOutOfTheFan) {
    const CoincidingCase& c = GetParam();
    Mesh mesh;
    Shapes::AddShape(mesh, c.rect, c.shape, c.radius, {}, Color::White(), Affine2D::Translate({10, 20}));
    ASSERT_FALSE(mesh.Empty());
    // The modulo compares the last vertex with the first as well, since an outline can close on
    // its own starting point.
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        EXPECT_NE(mesh.vertices[i].position, mesh.vertices[(i + 1) % mesh.vertices.size()].position) << i;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) EXPECT_GT(TriangleArea(mesh, i), 0) << i / 3;
    // Arcs are made of straight pieces and fall a little short of the true circle, hence the 1%
    // margin.
    EXPECT_NEAR(MeshArea(mesh), c.area, c.area * 0.01f);
    if (c.vertices > 0) {
        EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(c.vertices));
    }
}

// The pill asks for radius 100 but its height allows 15, which leaves a 50 by 30 middle and two
// half circles, together Pi * 225. The square with radius 20 has no straight sides left and is a
// circle.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoincidingPoints,
    ::testing::Values(
        CoincidingCase{"RoundedRectWithoutRadius", ImageShape::RoundedRect, 0, {0, 0, 80, 30}, 2400, 4},
        CoincidingCase{"Pill", ImageShape::RoundedRect, 100, {0, 0, 80, 30}, 50 * 30 + Pi * 225, 0},
        CoincidingCase{"RoundSquare", ImageShape::RoundedRect, 20, {0, 0, 40, 40}, Pi * 400, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapesTest, OutlineFallingTogetherIntoASegmentIsNotDrawn) {
    Mesh mesh;
    Shapes::AddShape(mesh, {0, 0, 40, 40}, ImageShape::Rect, 0, {}, Color::White(), Affine2D::Scale({1, 0}));
    Shapes::AddShape(mesh, {0, 0, 40, 30}, ImageShape::RoundedRect, 0, {}, Color::White(),
                     Affine2D::Scale({0, 1}));
    // A scale of 0 on one axis flattens the outline to a line. Neither indices nor stray vertices
    // may remain in the mesh.
    EXPECT_TRUE(mesh.Empty());
    EXPECT_TRUE(mesh.vertices.empty());
}

TEST(ShapesTest, BorderWithoutInnerCornersKeepsItsAreaWithoutFlatTriangles) {
    struct Case {
        ImageShape shape;
        float radius;
        float area;
    };
    // Rounded by 4 with a stroke of 6, the inner outline has square corners.
    const Case cases[] = {{ImageShape::RoundedRect, 4, 80 * 60 - (4 - Pi) * 16 - 68 * 48},
                          {ImageShape::RoundedRect, 0, 80 * 60 - 68 * 48}};
    for (const Case& c : cases) {
        Mesh mesh;
        Shapes::AddBorder(mesh, {0, 0, 80, 60}, c.shape, c.radius, 6, Color::White(), Affine2D{});
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            EXPECT_GT(TriangleArea(mesh, i), 0) << "radius " << c.radius << " triangle " << i / 3;
        // The outer area is 4800 and the inner 68 by 48, or 3264, which leaves 1536. Radius 4
        // takes about 13.7 off the corners; the margin is about 7.6, so a border with its rounding
        // missing would fail.
        EXPECT_NEAR(MeshArea(mesh), c.area, c.area * 0.005f) << "radius " << c.radius;
    }
}

// Images share their drawing buffers; each must still hand over only its own geometry.
TEST(ShapesTest, EachImageDrawsOnlyItsOwnShape) {
    Engine engine;
    RecordingRenderer renderer;
    GameObject* root = engine.Scenes().PersistentScene().CreateRoot("Root");
    root->Rect().Stretch();
    const Color colors[] = {Color::Rgb(0xff0000), Color::Rgb(0x00ff00), Color::Rgb(0x0000ff)};
    const ImageShape shapes[] = {ImageShape::Circle, ImageShape::Rect, ImageShape::RoundedRect};
    for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("Image" + std::to_string(i), root);
        child->Rect().Anchor({0, 0}, {60, 40}, {100.0f * static_cast<float>(i), 0});
        auto* image = child->AddComponent<Image>();
        image->shape = shapes[i];
        image->cornerRadius = 10;
        image->color = colors[i];
        // Only the circle has a border, so three images give four meshes: fill and border of the
        // first, then one fill for each of the others.
        image->borderWidth = i == 0 ? 3 : 0;
        image->borderColor = Color::White();
    }
    engine.Render(renderer);
    ASSERT_EQ(renderer.triangles.size(), 4u);
    const Color expected[] = {colors[0], Color::White(), colors[1], colors[2]};
    for (std::size_t k = 0; k < 4; ++k) {
        for (const Vertex& v : renderer.triangles[k].vertices) EXPECT_EQ(v.color, expected[k]) << k;
        // Meshes 0 and 1 belong to the image at 0, mesh 2 to the one at 100 and mesh 3 to the one
        // at 200. The border shares the left edge of its fill, so the stroke lies inside the
        // rectangle.
        const float left = k < 2 ? 0.0f : 100.0f * static_cast<float>(k - 1);
        EXPECT_NEAR(renderer.triangles[k].Bounds().x, left, 0.01f) << k;
    }
}

}  // namespace
