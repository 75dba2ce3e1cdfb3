/*
 * Builds bodies and static colliders for the physics tests and keeps the record of what they are
 * told. A builder places a new object, adds and sizes its components, then goes through Finish,
 * which attaches a ContactProbe and returns pointers to the parts. During later steps the probe's
 * handlers append to `heard`, which Count and Last search by report name.
 */
#include "PhysicsScene.h"

#include "platform/Registry.h"

namespace physics_test {

REGISTER_COMPONENT(ContactProbe);

int ContactProbe::Count(const std::string& what) const {
    int n = 0;
    for (const Heard& h : heard) n += h.what == what ? 1 : 0;
    return n;
}

// Searches from the newest entry back and gives null when there is none. The pointer leads into
// `heard`, so it is good only until the next recorded report or Clear.
const ContactProbe::Heard* ContactProbe::Last(const std::string& what) const {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it)
        if (it->what == what) return &*it;
    return nullptr;
}

void ContactProbe::OnContactBegin(const ContactReport& r) {
    Record({"begin", r.other, r});
    // Runs after the entry is stored, and also while recording is off. The hook may destroy
    // objects, so nothing is read after it.
    if (onBegin) onBegin(*r.other);
}

void ContactProbe::OnTriggerEnter(SceneObject& other) {
    // Trigger reports have no contact data, so the report stays at its defaults and `other` alone
    // is meaningful.
    Record({"enter", &other, {}});
    if (onBegin) onBegin(other);
}

namespace {
Made Finish(SceneObject* o, Rigidbody* body, Collider* collider) {
    return {o, body, collider, o->AddComponent<ContactProbe>()};
}

SceneObject* Placed(const char* name, Vec3 position) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    return o;
}
}  // namespace

Made MakeCapsuleBody(const char* name, Vec3 position, float radius, float height, bool gravity) {
    SceneObject* o = Placed(name, position);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(gravity);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    return Finish(o, body, capsule);
}

Made MakeSphereBody(const char* name, Vec3 position, float radius, bool trigger) {
    SceneObject* o = Placed(name, position);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return Finish(o, body, sphere);
}

Made MakeStaticBox(const char* name, Vec3 position, Vec3 size, bool trigger) {
    SceneObject* o = Placed(name, position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return Finish(o, nullptr, box);
}

Made MakeStaticSphere(const char* name, Vec3 position, float radius, bool trigger) {
    SceneObject* o = Placed(name, position);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return Finish(o, nullptr, sphere);
}

}  // namespace physics_test
