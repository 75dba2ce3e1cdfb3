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
class Image;
class Text;

// The UI model drawn over the world: texts that stand in the world (over characters) first, then
// every root canvas by its sorting order, each element in tree order, so later siblings and
// children cover earlier ones exactly as the hit test counts them. A picture that is a look (a
// hat) is drawn in its place in that order, with the world's meshes and shading.
class UiPass {
public:
    // A text standing in the world is as tall as its font size times this, in world units.
    static constexpr float WorldUnitsPerFontPoint = 0.05f;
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
    bool AddLook(const Image& image, const Rect& screen, Rgba tint);
    void DrawLook(const LookShown& look, int width, int height);
    void AddWorldTexts(const Camera& camera);
    void AddCanvas(Canvas& canvas);
    void AddImage(const Image& image);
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
};
