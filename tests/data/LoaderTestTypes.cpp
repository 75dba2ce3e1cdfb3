/*
 * Gives the loader tests three component types and one asset kind to name in their YAML. Each
 * Describe lists the fields with their ranges and checks, and ReadSkin turns an asset entry into a
 * TestSkin. The registrations tie these to the loader, while the creation log and TestCensus
 * record state for tests to read.
 */
#include "LoaderTestTypes.h"

#include "platform/Registry.h"
#include "platform/World.h"
#include "runtime/data/AssetKinds.h"

// A function-local static is built on first use, so the log is ready whichever caller comes first.
std::vector<std::string>& CreationLog() {
    static std::vector<std::string> log;
    return log;
}

void TestPart::Describe(TypeBuilder<TestPart>& type) {
    type.Field("label", &TestPart::label)
        .Field("count", &TestPart::count)
        .Range(0, 10)
        .Field("speed", &TestPart::speed)
        .Field("flag", &TestPart::flag)
        .Field("offset", &TestPart::offset)
        .Field("tint", &TestPart::tint)
        .Field("target", &TestPart::target)
        .Field("peer", &TestPart::peer)
        .Field("prefab", &TestPart::prefab)
        .Field("targets", &TestPart::targets)
        .Field("skin", &TestPart::skin)
        .Validate([](const TestPart& part, ValidationReport& report) {
            // Written as a negation so that NaN is refused too; `speed <= 0` would let it pass.
            if (!(part.speed > 0.0f)) report.Error("speed", "must be above 0");
        });
}

void TestAnchor::Describe(TypeBuilder<TestAnchor>& type) {
    type.Field("link", &TestAnchor::link).Required();
}

void TestCensus::Describe(TypeBuilder<TestCensus>& type) {
    type.Field("watched", &TestCensus::watched);
}

// Takes its snapshot at creation, so later changes do not show.
void TestCensus::OnCreate() {
    partsSeen = static_cast<int>(FindObjectsOfType<TestPart>(true).size());
    watchedWasThere = static_cast<bool>(watched);
}

REGISTER_COMPONENT(TestPart);
REGISTER_COMPONENT(TestAnchor);
REGISTER_COMPONENT(TestCensus);

namespace {
// Each Read stands before `&& ok`, so it runs even after an earlier failure and every bad key gets
// its report.
std::shared_ptr<void> ReadSkin(const DataNode& entry, LoadContext& context) {
    auto skin = std::make_shared<TestSkin>();
    bool ok = AssetKinds::CheckKeys(entry, context, {"colour", "shine", "base"});
    ok = AssetKinds::Read(entry, "colour", skin->colour, context, /*required=*/true) && ok;
    ok = AssetKinds::Read(entry, "shine", skin->shine, context) && ok;
    ok = AssetKinds::Read(entry, "base", skin->base, context) && ok;
    return ok ? skin : nullptr;
}

// The comma expression makes registration the initialiser of a constant nobody reads.
[[maybe_unused]] const bool SkinKind = (AssetKinds::Register(TestSkin::AssetKind, &ReadSkin), true);
}  // namespace
