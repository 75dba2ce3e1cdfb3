#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// What a component's header needs to declare a registered type: the component base and the builder its
// `static void Describe(TypeBuilder<C>&)` receives.
// The registry itself (field codecs, the builder's body, REGISTER_COMPONENT) is platform/Registry.h,
// included by the .cpp that registers.

template <class C>
class TypeBuilder;
// What a check over a component's loaded fields reports to (declared in Describe, defined in the .cpp).
class ValidationReport;
