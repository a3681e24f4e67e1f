/*
 * Draws a sprite or plain shape, then an optional border on top, by building each in a shared mesh
 * that is handed to the renderer.
 */
#include "engine/Image.h"

#include "engine/GameObject.h"

namespace Zorvik::Engine {

namespace {

// One mesh for every image, so that drawing a frame does not allocate once the buffers have grown.
Mesh& ScratchMesh() {
    // One per thread, and emptied on each call, so a mesh obtained earlier must be finished with
    // by then.
    thread_local Mesh mesh;
    mesh.Clear();
    return mesh;
}

}  // namespace

void Image::Draw(DrawContext& context) {
    const Vec2 size = context.size;
    Rect rect{0, 0, size.x, size.y};
    // The size check also keeps the division below from a zero height. A 200 by 100 sprite gives a
    // ratio of 2.
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0)
        rect =
            Shapes::FitAspect(rect, static_cast<float>(sprite->width) / static_cast<float>(sprite->height));
    const Affine2D& transform = context.toScreen;

    Mesh& mesh = ScratchMesh();
    const Color fillColor = color.WithAlpha(color.a * context.alpha);
    if (fillColor.a > 0) {
        Shapes::AddShape(mesh, rect, shape, cornerRadius, {fillMethod, fillOrigin, fillClockwise, fillAmount},
                         fillColor, transform);
        mesh.Draw(context.renderer, sprite.get());
    }
    const Color strokeColor = borderColor.WithAlpha(borderColor.a * context.alpha);
    if (borderWidth > 0 && strokeColor.a > 0) {
        // The fill's geometry is still in the mesh and would be drawn again with the border.
        mesh.Clear();
        Shapes::AddBorder(mesh, rect, shape, cornerRadius, borderWidth, strokeColor, transform);
        mesh.Draw(context.renderer);
    }
}

void Image::Describe(WidgetInfo& info) const {
    info.type = "Image";
    if (fillMethod != FillMethod::None) info.fill = fillAmount;
    if (sprite) info.sprite = sprite->name;
}

}  // namespace Zorvik::Engine
