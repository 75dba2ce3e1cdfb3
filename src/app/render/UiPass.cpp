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

const Rgba kOutlineDark{0.08f, 0.07f, 0.16f, 0.85f};
constexpr float kLightTextAbove = 0.3f;  // luminance from which a text gets a dark outline
constexpr float kOutlineEm = 0.07f;
constexpr float kBoldOutlineEm = 0.1f;
constexpr float kWorldOutlineEm = 0.12f;

UiBatch::Kind KindOf(const Picture* picture) {
    if (!picture) return UiBatch::Kind::Rect;
    return static_cast<UiBatch::Kind>(static_cast<int>(picture->shape) + 1);
}

// The outline a text's own material asks for, if it has one.
bool MaterialOutline(const Text& text, Rgba& color, float& em) {
    const auto* renderer = text.GetSceneObject().GetComponent<Renderer>();
    const MaterialPtr material = renderer ? renderer->SharedMaterial(0) : nullptr;
    if (!material) return false;
    color = Palette::Clamped(material->GetColor("_OutlineColor", kOutlineDark));
    em = material->GetFloat("_OutlineWidth", kBoldOutlineEm);
    return true;
}

}  // namespace

UiPass::UiPass(WorldPass& world) : _world(world), _painter(_font) {
    _font.Load();
}

TextPainter::Style UiPass::StyleOf(const Text& text, float pixels, bool inWorld) const {
    TextPainter::Style style;
    style.pixels = pixels;
    style.bold = text.Bold();
    style.alignment = text.Alignment();
    style.color = Palette::Clamped(text.Color());
    Rgba outline = kOutlineDark;
    float em = 0.0f;
    if (MaterialOutline(text, outline, em)) {
    } else if (inWorld) {
        em = kWorldOutlineEm;
    } else if (Palette::Luminance(style.color) > kLightTextAbove) {
        em = text.Bold() ? kBoldOutlineEm : kOutlineEm;
    }
    outline.a *= style.color.a;
    style.outline = em > 0.0f ? outline : Rgba::Clear();
    style.outlineEm = em;
    return style;
}

void UiPass::AddImage(const Image& image) {
    const RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    const Picture* picture = image.GetPicture().get();
    Rgba color = Palette::Clamped(image.Color());
    if (picture) color = Palette::Clamped(Palette::Multiply(color, picture->color));
    if (color.a <= 0.0f) return;
    if (AddLook(image, rect->ScreenRect(), color)) return;
    Vec3 world[4];
    rect->GetWorldCorners(world);
    const Vec2 corners[4] = {{world[0].x, world[0].y},
                             {world[1].x, world[1].y},
                             {world[2].x, world[2].y},
                             {world[3].x, world[3].y}};
    _batch.AddShape(corners, KindOf(picture), color, image.FillAmount(),
                    static_cast<int>(image.FillMethod()));
}

bool UiPass::AddLook(const Image& image, const Rect& screen, Rgba tint) {
    const Picture* picture = image.GetPicture().get();
    if (!picture || !picture->look || !PictureLook::Draws(*picture->look)) return false;
    if (image.FillAmount() > 0.0f && screen.width > 0.0f && screen.height > 0.0f)
        _looks.push_back({_batch.Size(), screen, picture, tint, image.FillAmount(), image.FillMethod()});
    return true;
}

// The look gets a viewport of its own over the picture's rectangle; the fill cuts it with a
// scissor from the bottom (or the left), and it is depth-tested against itself only.
void UiPass::DrawLook(const LookShown& look, int width, int height) {
    const Rect& r = look.screen;
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    const int w = static_cast<int>(r.width + 0.5f), h = static_cast<int>(r.height + 0.5f);
    int cutW = w, cutH = h;
    if (look.fill < 1.0f) {
        if (look.method == ImageFillMethod::Horizontal)
            cutW = static_cast<int>(static_cast<float>(w) * look.fill + 0.5f);
        else
            cutH = static_cast<int>(static_cast<float>(h) * look.fill + 0.5f);
    }
    if (cutW <= 0 || cutH <= 0) return;
    PictureLook::Compose(*look.picture->look, look.tint, look.picture->silhouette, _lookList);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, cutW, cutH);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    _world.DrawLooks(_lookList, PictureLook::ViewProjection(r.width / r.height), PictureLook::Eye());
    glDisable(GL_SCISSOR_TEST);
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
    const float scale = localWidth > 0.0f ? screenWidth / localWidth : canvas ? canvas->ScaleFactor() : 1.0f;
    const TextPainter::Style style = StyleOf(text, text.FontSize() * scale, false);
    if (style.color.a <= 0.0f) return;
    _painter.Draw(text.GetText(), rect->ScreenRect(), style, _batch);
}

void UiPass::AddWorldTexts(const Camera& camera) {
    const Vec3 up = camera.GetSceneObject().GetTransform().Up();
    for (Component* c : Lookup::AllComponents()) {
        const auto* text = dynamic_cast<const Text*>(c);
        if (!text || !text->GetSceneObject().ActiveInHierarchy() || text->GetCanvas() ||
            text->GetText().empty())
            continue;
        const Transform& t = text->GetSceneObject().GetTransform();
        const Vec3 at = camera.WorldToScreenPoint(t.Position());
        if (at.z <= camera.NearClipPlane()) continue;
        const Vec3 above = camera.WorldToScreenPoint(t.Position() + up);
        const float pixelsPerUnit = Vec2::Distance({at.x, at.y}, {above.x, above.y});
        const float pixels = text->FontSize() * WorldUnitsPerFontPoint * t.LossyScale().y * pixelsPerUnit;
        const TextPainter::Style style = StyleOf(*text, pixels, true);
        if (style.color.a > 0.0f) _painter.Draw(text->GetText(), Rect{at.x, at.y, 0, 0}, style, _batch);
    }
}

void UiPass::AddCanvas(Canvas& canvas) {
    canvas.GetSceneObject().VisitSubtree(false, [&](const SceneObject& object) {
        if (const auto* image = object.GetComponent<Image>()) AddImage(*image);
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
    style.outline = kOutlineDark;
    style.outlineEm = kBoldOutlineEm;
    _painter.Draw("PAUSED", Rect{0, h * 0.5f, w, 0}, style, _batch);
    style.pixels *= 0.3f;
    style.bold = false;
    _painter.Draw("Esc to play on", Rect{0, h * 0.5f - style.pixels * 3.0f, w, 0}, style, _batch);
}

// A dark strip along the bottom with the lines in it, over everything the game shows.
void UiPass::AddNotice(int width, int height, std::string_view notice) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    TextPainter::Style style;
    style.pixels = std::max(NoticeMinPixels, std::min(w, h) * NoticeShare);
    const auto lines = static_cast<float>(std::count(notice.begin(), notice.end(), '\n') + 1);
    const float strip = _painter.LineHeight(style) * lines + style.pixels;
    const Vec2 band[4] = {{0, 0}, {0, strip}, {w, strip}, {w, 0}};
    _batch.AddShape(band, UiBatch::Kind::Rect, {0.05f, 0.04f, 0.12f, 0.8f});
    const float margin = style.pixels;
    _painter.Draw(notice, Rect{margin, strip * 0.5f, w - 2.0f * margin, 0}, style, _batch);
}

void UiPass::Draw(const Camera* camera, int width, int height, bool paused, std::string_view notice) {
    _batch.Clear();
    _looks.clear();
    if (camera) AddWorldTexts(*camera);
    _canvases.clear();
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->IsRoot()) _canvases.push_back(canvas);
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Canvas* canvas : _canvases) AddCanvas(*canvas);
    if (paused) AddPauseOverlay(width, height);
    if (!notice.empty()) AddNotice(width, height, notice);
    size_t drawn = 0;
    for (const LookShown& look : _looks) {
        _batch.Draw(width, height, _font.Texture(), drawn, look.before);
        DrawLook(look, width, height);
        drawn = look.before;
    }
    _batch.Draw(width, height, _font.Texture(), drawn, _batch.Size());
}
