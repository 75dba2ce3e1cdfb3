#pragma once
#include "app/render/DrawList.h"
#include "platform/Math.h"

class Material;

// A picture that is a material's look (a hat) rather than a shape: the look as the world draws it,
// seen from the front and a little above, centred in the picture's rectangle. The rectangle's
// height spans 0.9 units of the look, so a hat of at most 0.7 tall and 0.8 wide stands clear of
// its edges in a square.
class PictureLook {
public:
    // Whether the window can draw this material as a picture.
    static bool Draws(const Material& material);
    // The look's meshes: in its own colours times `tint`, or flat in `tint` for a silhouette.
    static void Compose(const Material& material, Rgba tint, bool silhouette, DrawList& out);
    // From the look's space to the clip space of a viewport of that width over height.
    static Mat4 ViewProjection(float aspect);
    static Vec3 Eye();
};
