#pragma once
#include <string_view>
#include <vector>

#include "app/render/DrawList.h"
#include "app/render/FontAtlas.h"
#include "app/render/TextPainter.h"
#include "app/render/UiBatch.h"
#include "platform/Image.h"

class Camera;
class WorldPass;
class Canvas;
class SceneObject;
class Image;
class Text;

// The UI model drawn over the world: what stands in the world off any canvas first (names,
// floating gains, the characters' info plates), far before near, then every root canvas by its
// sorting order, each element in tree order, so later siblings and children cover earlier ones
// exactly as the hit test counts them. A picture that is a look (a hat) is drawn in its place in
// that order, with the world's meshes and shading.
class UiPass {
public:
    // A text standing in the world is as tall as its font size times this, in world units.
    static constexpr float WorldUnitsPerFontPoint = 0.05f;
    // The largest letters of a world item are drawn between these shares of the screen's short
    // side (and never under the notice's pixels): the whole item is scaled about its point to
    // keep them there, so a small or far character's name stays readable and a giant's plate
    // does not swamp the view.
    static constexpr float WorldLettersMinShare = 0.024f;
    static constexpr float WorldLettersMaxShare = 0.042f;
    // A notice's letters: this share of the screen's short side, at least so many pixels.
    static constexpr float NoticeShare = 0.028f;
    static constexpr float NoticeMinPixels = 14.0f;

    explicit UiPass(WorldPass& world);

    // `notice`, when not empty, is a line of the window's own along the bottom of the screen.
    void Draw(const Camera* camera, int width, int height, bool paused, std::string_view notice = {});

private:
    // A look picture, drawn after the batch's first `before` vertices.
    struct LookShown {
        size_t before;
        Rect screen;
        const Picture* picture;
        Rgba tint;
        float fill;
        ImageFillMethod method;
    };
    // Something standing in the world: a text at its object's point, or a tree of rectangles
    // (a plate with its texts) drawn like a small canvas in the world.
    struct WorldItem {
        const SceneObject* root;
        float depth;
    };
    // How a world item is seen: its points as the camera projects them, scaled by `zoom` about
    // the item's own point (`anchor`); `pixelsPerUnit` is the screen's scale at that point.
    struct WorldView {
        const Camera* camera;
        Vec2 anchor;
        float pixelsPerUnit;
        float zoom;
        bool Project(Vec3 world, Vec2& out) const;
        bool ProjectCorners(const RectTransform& rect, Vec2 (&out)[4]) const;
    };
    bool AddLook(const Image& image, const Rect& screen, Rgba tint);
    void DrawLook(const LookShown& look, int width, int height);
    void AddWorldItems(const Camera& camera, int width, int height);
    // `rect`, when given, is the text's rectangle in a world tree; null draws it at its point.
    void AddWorldText(const WorldView& view, const Text& text, const RectTransform* rect);
    void AddWorldRects(const WorldView& view, const SceneObject& root);
    void AddCanvas(Canvas& canvas);
    // An image on the screen with these corners (lower-left, upper-left, upper-right, lower-right).
    void AddImage(const Image& image, const Vec2 (&corners)[4]);
    void AddText(const Text& text);
    void AddPauseOverlay(int width, int height);
    void AddNotice(int width, int height, std::string_view notice);
    TextPainter::Style StyleOf(const Text& text, float pixels, bool inWorld) const;

    WorldPass& _world;
    std::vector<LookShown> _looks;
    DrawList _lookList;
    FontAtlas _font;
    TextPainter _painter;
    UiBatch _batch;
    std::vector<Canvas*> _canvases;
    std::vector<WorldItem> _worldItems;
};
