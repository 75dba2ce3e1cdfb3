/*
 * Gathers one frame's UI into a single stream of quads, then draws it in painter's order. Draw
 * fills the stream back to front: world items, root canvases, pause veil, notice. A picture shown
 * as a 3D look cannot go into the stream, so AddLook stores it with the batch's size at that
 * moment, and Draw later cuts the stream there and calls DrawLook between the parts. Texts go
 * through _painter into the same _batch, so they keep their place among the shapes. The cuts are
 * right only while the stream grows and is not reordered between the first add and the last draw.
 */
#include "app/render/UiPass.h"

#include <algorithm>

#include "app/render/Gl.h"
#include "app/render/Palette.h"
#include "app/render/PictureLook.h"
#include "app/render/WorldPass.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

const Rgba OutlineDark{0.08f, 0.07f, 0.16f, 0.85f};
constexpr float LightTextAbove = 0.3f;  // luminance from which a text gets a dark outline
constexpr float OutlineEm = 0.07f;
constexpr float BoldOutlineEm = 0.1f;
constexpr float WorldOutlineEm = 0.12f;

// The stream's kinds begin with the glyph at 0, so a picture's shape number moves up by one: shape
// 0 becomes kind 1, Rect. This holds only while both enums list the shapes in the same order.
UiBatch::Kind KindOf(const Picture* picture) {
    if (!picture) return UiBatch::Kind::Rect;
    return static_cast<UiBatch::Kind>(static_cast<int>(picture->shape) + 1);
}

// The outline a text's own material asks for, if it has one.
bool MaterialOutline(const Text& text, Rgba& color, float& em) {
    const auto* renderer = text.GetSceneObject().GetComponent<Renderer>();
    const MaterialPtr material = renderer ? renderer->SharedMaterial(0) : nullptr;
    // On false `color` and `em` are left as the caller set them. StyleOf counts on that for its
    // dark default outline.
    if (!material) return false;
    color = Palette::Clamped(material->GetColor("_OutlineColor", OutlineDark));
    // A width of 0 in the material is still an answer: the result is true, StyleOf skips its own
    // choice, and the text gets no outline.
    em = material->GetFloat("_OutlineWidth", BoldOutlineEm);
    return true;
}

// The upright box around four corners in whatever order they come. Corners (0,0), (-1,2), (2,3),
// (3,1) give x -1, y 0, width 4, height 3, so a tilted quad's box is larger than the quad.
Rect BoxAround(const Vec2 (&corners)[4]) {
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// How tall a world text's letters stand, in world units.
float LetterHeight(const Text& text) {
    // A size 36 text under a vertical scale of 2 stands 36 * 0.05 * 2 = 3.6 units tall.
    return text.FontSize() * UiPass::WorldUnitsPerFontPoint *
           text.GetSceneObject().GetTransform().LossyScale().y;
}

// A world item's root: the top of the unbroken chain of rectangles its object is in, so a plate
// and its texts are drawn together; an object without a rectangle stands alone.
const SceneObject& WorldRoot(const SceneObject& object) {
    if (!object.GetComponent<RectTransform>()) return object;
    // The climb ends at the first parent without a rectangle, so two rectangle trees with a plain
    // object between them have different roots and are sorted and scaled apart.
    const Transform* t = &object.GetTransform();
    while (t->Parent() && t->Parent()->GetSceneObject().GetComponent<RectTransform>()) t = t->Parent();
    return t->GetSceneObject();
}

// Where a world item stands: a rectangle tree at its root rectangle's middle, so that it is
// scaled about that and sorted by it; a text at its own point.
Vec3 ItemPoint(const SceneObject& root) {
    const auto* rect = root.GetComponent<RectTransform>();
    if (!rect) return root.GetTransform().Position();
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle even of a turned
    // rectangle, wherever its pivot is.
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

// _font is declared before _painter, so it is already constructed when the painter is given it.
// Swapping the two members would break that.
UiPass::UiPass(WorldPass& world) : _world(world), _painter(_font) {
    _font.Load();
}

TextPainter::Style UiPass::StyleOf(const Text& text, float pixels, bool inWorld) const {
    TextPainter::Style style;
    style.pixels = pixels;
    style.bold = text.Bold();
    style.alignment = text.Alignment();
    style.color = Palette::Clamped(text.Color());
    Rgba outline = OutlineDark;
    float em = 0.0f;
    // The branch is empty because the call has already written `outline` and `em`.
    if (MaterialOutline(text, outline, em)) {
    } else if (inWorld) {
        em = WorldOutlineEm;
    } else if (Palette::Luminance(style.color) > LightTextAbove) {
        em = text.Bold() ? BoldOutlineEm : OutlineEm;
    }
    // The outline fades with its letters: the default alpha of 0.85 becomes 0.425 on a half
    // transparent text.
    outline.a *= style.color.a;
    style.outline = em > 0.0f ? outline : Rgba::Clear();
    style.outlineEm = em;
    return style;
}

void UiPass::AddImage(const Image& image, const Vec2 (&corners)[4]) {
    const Picture* picture = image.GetPicture().get();
    Rgba color = Palette::Clamped(image.Color());
    if (picture) color = Palette::Clamped(Palette::Multiply(color, picture->color));
    if (color.a <= 0.0f) return;
    // True means the picture belongs to the look path, even if nothing of it is to be seen, so the
    // flat shape must not be added as well.
    if (AddLook(image, BoxAround(corners), color)) return;
    _batch.AddShape(corners, KindOf(picture), color, image.FillAmount(),
                    static_cast<int>(image.FillMethod()));
}

bool UiPass::AddLook(const Image& image, const Rect& screen, Rgba tint) {
    const Picture* picture = image.GetPicture().get();
    if (!picture || !picture->look || !PictureLook::Draws(*picture->look)) return false;
    // An empty fill or rectangle stores nothing. The height check also protects DrawLook, which
    // divides by it for the aspect. The picture is kept as a plain pointer, so it has to live
    // until this frame's looks are drawn.
    if (image.FillAmount() > 0.0f && screen.width > 0.0f && screen.height > 0.0f)
        _looks.push_back({_batch.Size(), screen, picture, tint, image.FillAmount(), image.FillMethod()});
    return true;
}

// The look gets a viewport of its own over the picture's rectangle; the fill cuts it with a
// scissor from the bottom (or the left), and it is depth-tested against itself only.
void UiPass::DrawLook(const LookShown& look, int width, int height) {
    const Rect& r = look.screen;
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    // The size is rounded while the origin is cut to whole pixels: a width of 40.6 becomes 41, an
    // x of 10.6 becomes 10.
    const int w = static_cast<int>(r.width + 0.5f), h = static_cast<int>(r.height + 0.5f);
    int cutW = w, cutH = h;
    if (look.fill < 1.0f) {
        // Each method other than Horizontal, the radial ones too, cuts the height: 40 by 60 pixels
        // at a fill of 0.25 keep the lowest 15 rows.
        if (look.method == ImageFillMethod::Horizontal)
            cutW = static_cast<int>(static_cast<float>(w) * look.fill + 0.5f);
        else
            cutH = static_cast<int>(static_cast<float>(h) * look.fill + 0.5f);
    }
    // A small fill can round to nothing, as 10 rows at 0.04 do. Leaving here, before the first GL
    // call, means there is no state to put back.
    if (cutW <= 0 || cutH <= 0) return;
    PictureLook::Compose(*look.picture->look, look.tint, look.picture->silhouette, _lookList);
    // The viewport keeps the full size and only the scissor shrinks, so a partly filled look is
    // cut off and not squeezed.
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, cutW, cutH);
    // glClear obeys the depth mask, so with writes off it would leave the old depth in place. It
    // obeys the scissor too, so only the look's own rectangle is cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    _world.DrawLooks(_lookList, PictureLook::ViewProjection(r.width / r.height), PictureLook::Eye(), h);
    glDisable(GL_SCISSOR_TEST);
    // The next part of the batch is laid out in window pixels and needs the whole window as its
    // viewport.
    glViewport(0, 0, width, height);
}

void UiPass::AddText(const Text& text) {
    const RectTransform* rect = text.GetRectTransform();
    if (!rect || text.GetText().empty()) return;
    Vec3 world[4];
    rect->GetWorldCorners(world);
    const float localWidth = rect->GetRect().width;
    const float screenWidth = Vec2::Distance({world[0].x, world[0].y}, {world[3].x, world[3].y});
    const Canvas* canvas = rect->GetCanvas();
    // Pixels for each local unit, measured along the lower edge so that it holds for turned
    // rectangles too. A local width of 200 shown over 300 pixels gives 1.5, and a size 20 text
    // becomes 30 pixels. A rectangle without width falls back on the canvas factor, or on 1 off a
    // canvas.
    const float scale = localWidth > 0.0f ? screenWidth / localWidth : canvas ? canvas->ScaleFactor() : 1.0f;
    const TextPainter::Style style = StyleOf(text, text.FontSize() * scale, false);
    if (style.color.a <= 0.0f) return;
    _painter.Draw(text.GetText(), rect->ScreenRect(), style, _batch);
}

bool UiPass::WorldView::Project(Vec3 world, Vec2& out) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    // A point at or before the near plane has no usable place on the screen; `out` is then left
    // untouched.
    if (p.z <= camera->NearClipPlane()) return false;
    // The zoom stretches distances from the anchor: with the anchor at x 100 and a zoom of 2, a
    // point at 110 lands on 120, while the anchor stays put.
    out = anchor + (Vec2{p.x, p.y} - anchor) * zoom;
    return true;
}

// One corner that cannot be projected drops the whole rectangle. `out` may be partly written by
// then and must not be used after false.
bool UiPass::WorldView::ProjectCorners(const RectTransform& rect, Vec2 (&out)[4]) const {
    Vec3 world[4];
    rect.GetWorldCorners(world);
    for (int i = 0; i < 4; ++i)
        if (!Project(world[i], out[i])) return false;
    return true;
}

// A world text's letters are as tall as its font size says in world units; at its own point, or
// in a rectangle laid out in the rectangle's box on the screen (and shrunk to fit it).
void UiPass::AddWorldText(const WorldView& view, const Text& text, const RectTransform* rect) {
    if (text.GetText().empty()) return;
    const Transform& t = text.GetSceneObject().GetTransform();
    Vec2 at;
    if (!view.Project(t.Position(), at)) return;
    // Without a rectangle the text gets a box of no size at its own projected point.
    Rect box{at.x, at.y, 0, 0};
    Vec2 corners[4];
    if (rect) {
        if (!view.ProjectCorners(*rect, corners)) return;
        box = BoxAround(corners);
    }
    const float pixels = LetterHeight(text) * view.pixelsPerUnit * view.zoom;
    const TextPainter::Style style = StyleOf(text, pixels, true);
    if (style.color.a > 0.0f) _painter.Draw(text.GetText(), box, style, _batch);
}

// Images off a canvas are drawn where their rectangles' corners project, so a plate keeps its
// tilt; its texts face the screen, as every world text does.
void UiPass::AddWorldRects(const WorldView& view, const SceneObject& root) {
    root.VisitSubtree(false, [&](const SceneObject& object) {
        // What hangs below without a rectangle stands on its own.
        const auto* rect = object.GetComponent<RectTransform>();
        // Having a rectangle is not enough: one below a plain object has a root of its own and
        // comes as its own world item, so adding it here too would draw it twice.
        if (!rect || &WorldRoot(object) != &root) return true;
        Vec2 corners[4];
        if (const auto* image = object.GetComponent<Image>(); image && view.ProjectCorners(*rect, corners))
            AddImage(*image, corners);
        if (const auto* text = object.GetComponent<Text>()) AddWorldText(view, *text, rect);
        return true;
    });
}

void UiPass::AddWorldItems(const Camera& camera, int width, int height) {
    _worldItems.clear();
    for (Component* c : Lookup::AllComponents()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c);
        // Graphics on a canvas are left to AddCanvas.
        if (!graphic || !graphic->GetSceneObject().ActiveInHierarchy() || graphic->GetCanvas()) continue;
        const SceneObject& root = WorldRoot(graphic->GetSceneObject());
        // A plate with an image and two texts is met three times but has one root, so it is listed
        // once.
        if (std::any_of(_worldItems.begin(), _worldItems.end(),
                        [&](const WorldItem& i) { return i.root == &root; }))
            continue;
        const float depth = camera.WorldToScreenPoint(ItemPoint(root)).z;
        if (depth > camera.NearClipPlane()) _worldItems.push_back({&root, depth});
    }
    // Far first, so a nearer character's plate covers a farther one's.
    std::stable_sort(_worldItems.begin(), _worldItems.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.depth > b.depth; });
    const float shortSide = static_cast<float>(std::min(width, height));
    // On a 1920 by 1080 screen letters are held between 25.92 and 45.36 pixels. With a short side
    // of 300 the shares give 7.2 and 12.6, the floor of 14 lifts the lower bound, and the max on
    // the next line lifts the upper one with it, since std::clamp needs its bounds in order.
    const float fewest = std::max(NoticeMinPixels, shortSide * WorldLettersMinShare);
    const float most = std::max(fewest, shortSide * WorldLettersMaxShare);
    const Vec3 up = camera.GetSceneObject().GetTransform().Up();
    for (const WorldItem& item : _worldItems) {
        const Vec3 point = ItemPoint(*item.root);
        // The second point is moved along the camera's own up direction, which keeps its depth, so
        // the distance between the two on the screen is the number of pixels a world unit covers
        // there.
        const Vec3 at = camera.WorldToScreenPoint(point), above = camera.WorldToScreenPoint(point + up);
        WorldView view{&camera, {at.x, at.y}, Vec2::Distance({at.x, at.y}, {above.x, above.y}), 1.0f};
        float letters = 0.0f;
        item.root->VisitSubtree(false, [&](const SceneObject& object) {
            if (const auto* text = object.GetComponent<Text>(); text && &WorldRoot(object) == item.root)
                letters = std::max(letters, LetterHeight(*text) * view.pixelsPerUnit);
            return true;
        });
        // One zoom serves the whole item, set by its tallest letters: 10 pixels raised to 25.92
        // give 2.592. Letters already in range give 1, and an item without texts keeps 1.
        if (letters > 0.0f) view.zoom = std::clamp(letters, fewest, most) / letters;
        if (item.root->GetComponent<RectTransform>())
            AddWorldRects(view, *item.root);
        else if (const auto* text = item.root->GetComponent<Text>())
            AddWorldText(view, *text, nullptr);
    }
}

void UiPass::AddCanvas(Canvas& canvas) {
    canvas.GetSceneObject().VisitSubtree(false, [&](const SceneObject& object) {
        const auto* image = object.GetComponent<Image>();
        if (const RectTransform* rect = image ? image->GetRectTransform() : nullptr) {
            Vec3 world[4];
            rect->GetWorldCorners(world);
            // A canvas's world corners are taken as screen pixels as they are; no camera is
            // involved.
            const Vec2 corners[4] = {{world[0].x, world[0].y},
                                     {world[1].x, world[1].y},
                                     {world[2].x, world[2].y},
                                     {world[3].x, world[3].y}};
            AddImage(*image, corners);
        }
        // Added after the image, so a text covers the image on its own object.
        if (const auto* text = object.GetComponent<Text>()) AddText(*text);
        return true;
    });
}

void UiPass::AddPauseOverlay(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vec2 screen[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    _batch.AddShape(screen, UiBatch::Kind::Rect, {0.05f, 0.04f, 0.12f, 0.55f});
    TextPainter::Style style;
    style.pixels = std::min(w, h) * 0.12f;
    style.bold = true;
    style.outline = OutlineDark;
    style.outlineEm = BoldOutlineEm;
    _painter.Draw("PAUSED", Rect{0, h * 0.5f, w, 0}, style, _batch);
    style.pixels *= 0.3f;
    style.bold = false;
    _painter.Draw("Esc to play on", Rect{0, h * 0.5f - style.pixels * 3.0f, w, 0}, style, _batch);
}

// A dark strip along the bottom with the lines in it, over everything the game shows.
void UiPass::AddNotice(int width, int height, std::string_view notice) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    TextPainter::Style style;
    // The minimum of 14 pixels takes over below a short side of 500, where the share gives less.
    style.pixels = std::max(NoticeMinPixels, std::min(w, h) * NoticeShare);
    const auto lines = static_cast<float>(std::count(notice.begin(), notice.end(), '\n') + 1);
    // One extra letter height is shared by the space above and below the lines, as the text is
    // placed at half the strip.
    const float strip = _painter.LineHeight(style) * lines + style.pixels;
    const Vec2 band[4] = {{0, 0}, {0, strip}, {w, strip}, {w, 0}};
    _batch.AddShape(band, UiBatch::Kind::Rect, {0.05f, 0.04f, 0.12f, 0.8f});
    const float margin = style.pixels;
    _painter.Draw(notice, Rect{margin, strip * 0.5f, w - 2.0f * margin, 0}, style, _batch);
}

void UiPass::Draw(const Camera* camera, int width, int height, bool paused, std::string_view notice) {
    _batch.Clear();
    _looks.clear();
    if (camera) AddWorldItems(*camera, width, height);
    _canvases.clear();
    // Only roots are listed, because AddCanvas walks down from a root and a nested canvas added
    // here would come twice.
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->IsRoot()) _canvases.push_back(canvas);
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Canvas* canvas : _canvases) AddCanvas(*canvas);
    if (paused) AddPauseOverlay(width, height);
    if (!notice.empty()) AddNotice(width, height, notice);
    // Looks were stored in stream order, so `before` does not decrease. With 60 vertices and two
    // looks at 24, this draws [0, 24), a look, the empty part [24, 24), the second look, then [24,
    // 60).
    size_t drawn = 0;
    for (const LookShown& look : _looks) {
        _batch.Draw(width, height, _font.Texture(), drawn, look.before);
        DrawLook(look, width, height);
        drawn = look.before;
    }
    _batch.Draw(width, height, _font.Texture(), drawn, _batch.Size());
}
