#pragma once
#include "platform/RegistryFwd.h"
#include "platform/SceneObject.h"

// Base of every screen: showing a view makes its own object active, hiding makes it inactive.
class View : public Component {
public:
    static void Describe(TypeBuilder<View>& type);

    virtual void Show() { GetSceneObject().SetActive(true); }
    virtual void Hide() { GetSceneObject().SetActive(false); }
};
