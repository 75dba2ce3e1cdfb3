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

// How values of a field type are read from data and copied into a clone. A header that brings its
// own field type declares that type's codec beside it, with the bodies that need the registry in
// its .cpp; the codecs of the basic types are platform/Registry.h's.
template <class T, class Enable = void>
struct FieldCodec;
struct DataNode;
struct FieldInfo;
class LoadContext;
class CloneContext;
