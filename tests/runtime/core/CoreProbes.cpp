/*
 * Backs the probes of the core tests: the types describe their fields, base or order to the
 * registry, and logged steps land in one process-wide list that grows until a test clears it.
 */
#include "CoreProbes.h"

#include "platform/Registry.h"

std::vector<std::string>& StepLog() {
    static std::vector<std::string> log;
    return log;
}

void Probe::Describe(TypeBuilder<Probe>& type) {
    type.Field("label", &Probe::label)
        .Field("number", &Probe::number)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("targets", &Probe::targets);
}

void Probe::OnCreate() {
    peersFoundAtCreation = static_cast<int>(FindObjectsOfType<Probe>(true).size());
    Log("create");
}

void EarlyProbe::Describe(TypeBuilder<EarlyProbe>& type) {
    type.Base<Probe>().ExecutionOrder(-100);
}

void RescuingProbe::Describe(TypeBuilder<RescuingProbe>& type) {
    type.Base<Probe>();
}

void RescuingProbe::OnDestroy() {
    Probe::OnDestroy();
    Transform& t = GetTransform();
    // Runs after the base has logged the destruction; the count check keeps a childless object
    // from asking for child 0.
    if (t.ChildCount() > 0) t.Child(0)->SetParent(nullptr, true);
}

REGISTER_COMPONENT(Probe);
REGISTER_COMPONENT(EarlyProbe);
REGISTER_COMPONENT(RescuingProbe);
