/*
 * On the first frame, takes the material in slot 0 of the floor's renderer, puts a copy of it on
 * this object's own renderer and writes the darkening and tiling into that copy.
 */
#include "game/arena/BackgroundLook.h"

#include "platform/Registry.h"

void BackgroundLook::Describe(TypeBuilder<BackgroundLook>& type) {
    type.Field("groundRenderer", &BackgroundLook::groundRenderer)
        .Required()
        .Field("_darkenVal", &BackgroundLook::_darkenVal)
        .Field("_materialScaleFactor", &BackgroundLook::_materialScaleFactor);
}

void BackgroundLook::OnFirstFrame() {
    const Renderer* ground = groundRenderer.Get();
    Renderer* own = GetComponent<Renderer>();
    if (!ground || !own) return;
    groundMat = ground->SharedMaterial(0);
    if (!groundMat) return;
    // Writing the parameters into the shared material itself would darken the floor too.
    const MaterialPtr copy = Material::CopyOf(*groundMat);
    own->SetSharedMaterial(copy);
    copy->SetFloat(ShaderParam_Darken, _darkenVal);
    copy->SetFloat(ShaderParam_ScaleX, _materialScaleFactor);
    copy->SetFloat(ShaderParam_ScaleY, _materialScaleFactor);
}

REGISTER_COMPONENT(BackgroundLook);
