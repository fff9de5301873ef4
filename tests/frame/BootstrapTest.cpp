/*
 * Builds whole worlds from system registries and checks what the bootstrap made of them: which
 * systems exist, where they sit in the update tree, in what order they run and what was logged.
 * Some tests take the global registry with the game's real systems; the others start from the
 * platform's systems alone and add a few small ones declared here. The bootstrap creates those
 * small systems itself, so they report through static counters and a static log, which a test
 * clears before the part it measures. Where log output matters, the capture is set up before the
 * world is built, because the bootstrap reports while building.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include <string>
#include <vector>

#include "frame/CustomBootstrap.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/rx/Subject.h"

namespace lotmerge::frametest {

using EntitiesExt::CustomBootstrap;

namespace {

// Without a dot, rfind returns npos, and npos + 1 wraps to 0, so an unqualified name comes back
// whole. "EntitiesExt.BeginFrameGroup" gives "BeginFrameGroup".
std::string ShortName(std::string_view qualified) {
    return std::string(qualified.substr(qualified.rfind('.') + 1));
}

// Walks the tree depth first and writes a group's name before its children and "/" plus the name
// after them, so the flat list shows nesting as well as order. The group passed in is not named
// itself: called on the root, the list begins with the root's first child. A group without
// children gives its name directly followed by its closing entry.
void Flatten(const ecs::ComponentSystemGroup& group, std::vector<std::string>& out) {
    for (ecs::SystemBase* s : group.Systems()) {
        out.push_back(ShortName(s->Name()));
        // The cast yields null for a plain system, which therefore adds a single entry and no
        // closing one.
        if (auto* g = dynamic_cast<ecs::ComponentSystemGroup*>(s)) {
            Flatten(*g, out);
            // Appended, not "/" + name: GCC 12 at -O3 warns falsely (-Wrestrict) on that one.
            out.push_back(std::string("/").append(ShortName(s->Name())));
        }
    }
}

std::unique_ptr<ecs::World> Build(const ecs::SystemRegistry& registry) {
    return testing::BuildGameWorld(registry);
}

using testing::Tick;

}  // namespace

// Pins the complete update order of the real game. A system that is added to the global registry
// and placed in the tree, or that moves because its declaration changed, makes this test fail
// until the expected list is changed to match.
TEST(CustomBootstrap, BuildsTheBindingSystemOrderFromTheDeclarations) {
    log::SetConsoleEnabled(false);
    auto world = Build(ecs::SystemRegistry::Global());
    EXPECT_EQ(world->Name(), "Custom Default World");
    // Building the world also makes it the default one; the addresses are compared, so an
    // equal-looking second world would not pass.
    EXPECT_EQ(ecs::World::DefaultGameObjectInjectionWorld(), world.get());

    std::vector<std::string> order;
    Flatten(*world->RootGroup(), order);
    // Read the entries as brackets: BeginFrameGroup lies inside BeforeSimulationGroup and ends
    // with two command buffer systems, next-frame ahead of begin-frame. From
    // SimulationStartCommandBufferSystem to SimulationEndCommandBufferSystem the systems belong to
    // no listed group, so they are direct children of the root.
    const std::vector<std::string> expected = {"BeforeSimulationGroup",
                                               "BeginFrameGroup",
                                               "CustomWorldUpdateAllocatorResetSystem",
                                               "InputSystem",
                                               "UpdateTimeSystem",
                                               "ArchetypeLookup",
                                               "TransformContainer",
                                               "NextFrameEntityCommandBufferSystem",
                                               "BeginFrameEntityCommandBufferSystem",
                                               "/BeginFrameGroup",
                                               "CleanupSystem",
                                               "IdleCarsSystem",
                                               "WaitTimerSystem",
                                               "ObjectDragSystem",
                                               "EntityPathfindingSystem",
                                               "MergeObjectsSystem",
                                               "LoadBuildingsSystem",
                                               "PerformTimeDelaySystem",
                                               "FillParkingSpotsSystem",
                                               "MoveUntilRoadBlockSystem",
                                               "ObstacleDetectionSystem",
                                               "MovementDelaySystem",
                                               "SyncPositionToEntitySystem",
                                               "SyncRotationToEntitySystem",
                                               "/BeforeSimulationGroup",
                                               "SimulationStartCommandBufferSystem",
                                               "CarReturnSystem",
                                               "MovementSystem",
                                               "UpdateDestinationSystem",
                                               "CopyPrevPosSystem",
                                               "FollowEntitySystem",
                                               "RotateTowardsDirectionSystem",
                                               "BuildingSpotDestinationSystem",
                                               "SimulationEndCommandBufferSystem",
                                               "AfterSimulationGroup",
                                               "FXSystem",
                                               "SFXSystem",
                                               "VibroSystem",
                                               "ParkingSystem",
                                               "UpdateSystem",
                                               "BillboardSystem",
                                               "GameManagementSystem",
                                               "RoadBlockSystem",
                                               "CarSpawnerSystem",
                                               "TickUpdateSystem",
                                               "DecommissionSystem",
                                               "BuildingSwapSystem",
                                               "HeldObjectLookSystem",
                                               "RewardDetectionSystem",
                                               "RewardUISystem",
                                               "ResetStateOnDayChangeSystem",
                                               "VisitorSpawningSystem",
                                               "TutorialCarDragSystem",
                                               "ShowTapPositionSystem",
                                               "LevelConditionSystem",
                                               "StopAtParkingSpotSystem",
                                               "UnlockBuildingSpotSystem",
                                               "UpdateBuildingSpotSystem",
                                               "TryPurchaseBuildingSystem",
                                               "TutorialBuildingPurchaseSystem",
                                               "TutorialMergeSystem",
                                               "ResetSyncStateSystem",
                                               "SyncUpToTransformSystem",
                                               "SyncPositionToTransformSystem",
                                               "SyncRotationToTransformSystem",
                                               "SyncLocalScaleToTransformSystem",
                                               "SyncLocalPositionToTransformSystem",
                                               "DisableSceneObjectAfterUpdateSystem",
                                               "AfterSimulationEntityCommandBufferSystem",
                                               "/AfterSimulationGroup"};
    EXPECT_EQ(order, expected);

    // The platform's own time and allocator systems exist but sit in no group.
    EXPECT_NE(world->GetExistingSystem<ecs::PlatformTimeSystem>(), nullptr);
    // These two platform groups are not created at all. A system may still name one as its parent,
    // which is the case InExcludedGroupSystem sets up further down.
    EXPECT_EQ(world->GetExistingSystem<ecs::InitializationGroup>(), nullptr);
    EXPECT_EQ(world->GetExistingSystem<ecs::LateSimulationGroup>(), nullptr);
}

// ---- bootstraps over small registries ----

struct Counters {
    // Static, so it outlives each world and keeps its value from one test to the next; a test sets
    // it to zero before it starts counting.
    static inline int excludedUpdates = 0;
    static inline int probeUpdates = 0;
};

// Asks for a parent group that the bootstrap leaves out, so no group is there to call its
// OnUpdate.
class InExcludedGroupSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<ecs::LateSimulationGroup>(); }

protected:
    void OnUpdate() override { ++Counters::excludedUpdates; }
};

// A valid system in its own right, but not a group. It exists to be named as a parent by mistake.
class NotAGroupTarget final : public ecs::SystemBase {};
class InNonGroupSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<NotAGroupTarget>(); }
};
// Asks to be both first and last in its group. The two flags contradict each other, and the
// bootstrap must refuse them instead of picking one.
class FirstAndLastSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<ecs::SimulationGroup>({.OrderFirst = true, .OrderLast = true});
    }
};
// Registered, yet opted out of automatic creation: the bootstrap knows the type but has no
// instance to put children into.
class ManualGroup final : public ecs::ComponentSystemGroup {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.DisableAutoCreation(); }
};
class InManualGroupSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<ManualGroup>(); }
};
// The other way for a group to be missing: the bootstrap does try to create it, and the creation
// step throws.
class BrokenGroup final : public ecs::ComponentSystemGroup {
protected:
    void OnCreate() override { throw std::runtime_error("cannot start"); }
};
class InBrokenGroupSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<BrokenGroup>(); }
};

// Subscribes to a channel, then fails half-way through its creation step.
rx::Subject<int> halfCreatedChannel;
// Counts the values delivered to HalfCreatedSystem's handler. It lives outside the system, so it
// can still be read when the system is gone.
int halfCreatedCalls = 0;
class HalfCreatedSystem final : public ecs::SystemBase {
protected:
    void OnCreate() override {
        // The subscription has to come before the throw. With the order reversed there would be
        // nothing to release, and the test on leftovers would pass without proving anything.
        _subs.push_back(halfCreatedChannel.Subscribe([](int) { ++halfCreatedCalls; }));
        throw std::runtime_error("cannot finish");
    }
    void OnDestroy() override { EntitiesExt::SystemExt::SafeDispose(_subs); }

private:
    // Owns the subscription handles, so whatever OnCreate had set up before failing can still be
    // found and released.
    std::vector<rx::DisposablePtr> _subs;
};

// Returns a new registry on each call, so the systems one test adds reach neither another test nor
// the global registry.
ecs::SystemRegistry PlatformOnly() {
    ecs::SystemRegistry r;
    ecs::RegisterPlatformSystems(r);
    return r;
}

// A system whose parent is one of the excluded groups is a normal situation, not a mistake: it
// must be created, stay idle and cause no log output.
TEST(CustomBootstrap, SystemInExcludedGroupIsCreatedButNeverUpdatedSilently) {
    auto registry = PlatformOnly();
    registry.Add(ecs::MakeSystemTypeInfo<InExcludedGroupSystem>());
    // In place before the build, so it records the bootstrap's messages as well as those of the
    // ticks. The check at the end accepts no record of any level.
    log::CaptureSink capture;
    auto world = Build(registry);
    Counters::excludedUpdates = 0;
    // If the system had been placed in a running group, these three ticks would have raised the
    // counter.
    for (int i = 0; i < 3; ++i)
        Tick(*world);
    // Needed beside the counter check: a system that was never created would also show zero
    // updates.
    EXPECT_NE(world->GetExistingSystem<InExcludedGroupSystem>(), nullptr);
    EXPECT_EQ(Counters::excludedUpdates, 0);
    EXPECT_TRUE(capture.Records().empty());
}

// Mistakes in the declarations must end the build with an InvalidOperationError that names the
// culprit. This is stricter than the handling of missing groups, which are logged while the build
// goes on.
TEST(CustomBootstrap, ConfigurationFaultsStopTheBootstrap) {
    struct Case {
        const char* name;
        ecs::SystemTypeInfo info;
        // Each fragment must occur somewhere in the error text. Checking pieces leaves the wording
        // around them free to change.
        std::vector<std::string> fragments;
    };
    // Filled in by hand, because this case describes something that is not a system and so has no
    // class to make the info from.
    ecs::SystemTypeInfo badType;
    badType.Name = "Tests.NotASystem";
    badType.Kind = ecs::SystemKind::Other;
    std::vector<Case> cases;
    cases.push_back({"bad type", badType, {"Bad type"}});
    cases.push_back({"not a group",
                     ecs::MakeSystemTypeInfo<InNonGroupSystem>(),
                     {"InNonGroupSystem", "NotAGroupTarget", "must be a system group"}});
    cases.push_back({"first and last",
                     ecs::MakeSystemTypeInfo<FirstAndLastSystem>(),
                     {"FirstAndLastSystem", "both first and last"}});
    for (auto& c : cases) {
        // Each case gets its own registry, so that the fault of one case cannot be reported in
        // place of another's.
        auto registry = PlatformOnly();
        // Added in every case so that the parent InNonGroupSystem names is really registered. The
        // complaint must then be about its kind, not its absence.
        registry.Add(ecs::MakeSystemTypeInfo<NotAGroupTarget>());
        registry.Add(c.info);
        try {
            Build(registry);
            // Reached only when the build returns normally. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ecs::InvalidOperationError& e) {
            for (const auto& f : c.fragments)
                EXPECT_NE(std::string(e.what()).find(f), std::string::npos)
                    << c.name << ": " << e.what();
        }
    }
}

// Covers both ways a parent group can be missing, opted out or failed in creation. Each has its
// own warning text, and in both cases the build completes and the child system exists.
TEST(CustomBootstrap, MissingGroupsWarnAndLeaveTheSystemUnplaced) {
    auto registry = PlatformOnly();
    registry.Add(ecs::MakeSystemTypeInfo<ManualGroup>());
    registry.Add(ecs::MakeSystemTypeInfo<InManualGroupSystem>());
    registry.Add(ecs::MakeSystemTypeInfo<BrokenGroup>());
    registry.Add(ecs::MakeSystemTypeInfo<InBrokenGroupSystem>());
    log::CaptureSink capture;
    auto world = Build(registry);
    EXPECT_TRUE(capture.Contains(log::Level::Warning, "excluded from automatic creation"));
    EXPECT_TRUE(capture.Contains(log::Level::Warning, "InManualGroupSystem"));
    EXPECT_TRUE(capture.Contains(log::Level::Warning, "because the group was not created"));
    EXPECT_TRUE(capture.Contains(log::Level::Error, "cannot start"));  // creation failure logged
    EXPECT_NE(world->GetExistingSystem<InManualGroupSystem>(), nullptr);
    EXPECT_NE(world->GetExistingSystem<InBrokenGroupSystem>(), nullptr);
    std::vector<std::string> order;
    Flatten(*world->RootGroup(), order);
    // The child can be found through the world but not through the update tree, so no group
    // updates it.
    EXPECT_EQ(std::count(order.begin(), order.end(), "InManualGroupSystem"), 0);
}

// An exception from OnCreate is logged and does not escape the build. The world is still returned,
// but it must not keep the failed system or anything the system had attached to the outside.
TEST(CustomBootstrap, ASystemWhoseCreationFailsReleasesWhatItHadSetUp) {
    auto registry = PlatformOnly();
    registry.Add(ecs::MakeSystemTypeInfo<HalfCreatedSystem>());
    log::CaptureSink capture;
    auto world = Build(registry);
    EXPECT_TRUE(capture.Contains(log::Level::Error, "cannot finish"));
    EXPECT_EQ(world->GetExistingSystem<HalfCreatedSystem>(), nullptr);
    // Its subscription went with it: nothing calls into the destroyed system.
    EXPECT_EQ(halfCreatedChannel.ObserverCount(), 0u);
    halfCreatedCalls = 0;
    // Publishes a value to confirm the observer count from the other side: a handler still
    // attached would raise the counter from 0 to 1.
    halfCreatedChannel.OnNext(1);
    EXPECT_EQ(halfCreatedCalls, 0);
}

// Traces the clock over three ticks. The first, 0.05, is reported as the delta but leaves the
// elapsed time at 0. The second asks for 2.0 and is cut to 0.33333334, which is also the new
// elapsed time. The third adds 0.1 in full and gives 0.43333334.
TEST(UpdateTimeSystem, FirstRunningFrameDoesNotAdvanceAndLongFramesAreCapped) {
    log::SetConsoleEnabled(false);
    auto world = Build(ecs::SystemRegistry::Global());
    Tick(*world, 0.05f);
    EXPECT_FLOAT_EQ(world->Time().DeltaTime, 0.05f);
    EXPECT_DOUBLE_EQ(world->Time().ElapsedTime, 0.0);
    Tick(*world, 2.0f);
    // Compared exactly, because a capped delta is the limit itself. The elapsed time is a running
    // sum, so it is checked with a tolerance.
    EXPECT_EQ(world->Time().DeltaTime, 0.33333334f);
    EXPECT_NEAR(world->Time().ElapsedTime, 0.33333334, 1e-7);
    Tick(*world, 0.1f);
    EXPECT_NEAR(world->Time().ElapsedTime, 0.43333334, 1e-6);
}

// ---- playback points ----

struct Probe {
    // Tells the entities apart in the log: 1 is recorded by the test between ticks, 2 by the late
    // system during a tick.
    int marker = 0;
};
struct Seen {
    // Shared by both probe systems, so their entries are interleaved in the order in which the
    // systems ran.
    static inline std::vector<std::string> log;
};

// Logs which probe entities it sees from inside BeforeSimulationGroup (after BeginFrameGroup).
class EarlyProbeSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
        d.AlwaysUpdate();
    }

protected:
    void OnCreate() override { _q = GetEntityQuery(ecs::QueryDesc().All<Probe>()); }
    void OnUpdate() override {
        // Writes one entry for each probe on every tick, so a probe that has landed shows up again
        // in later ticks. The expected log also relies on marker 1 being visited before marker 2.
        _q.ForEach(
            [](const Probe& p) { Seen::log.push_back("early:" + std::to_string(p.marker)); });
    }

private:
    ecs::EntityQuery _q;
};

// Records into the next-frame buffer from AfterSimulationGroup.
class LateRecorderSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
        d.AlwaysUpdate();
    }
    // A one-shot request from the test. OnUpdate clears it before recording, so a further tick
    // does not record a second entity.
    bool recordNext = false;

protected:
    void OnUpdate() override {
        if (!recordNext) return;
        recordNext = false;
        auto& ecb = GetWorld()
                        .GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>()
                        .CreateCommandBuffer();
        // The new entity is only a recorded command here, and the handle from CreateEntity is used
        // within the same buffer to attach the probe. Nothing is visible to queries until the
        // buffer is played back.
        ecb.AddComponent(ecb.CreateEntity(), Probe{2});
        // Logged at the moment of recording, not of playback, which lets the expected log show
        // that the two are a tick apart.
        Seen::log.push_back("late:recorded");
    }
};

TEST(PlaybackPoints, BeginFrameAndNextFrameChangesLandAtTheStartOfTheNextTick) {
    ecs::SystemRegistry registry = PlatformOnly();
    // Copies just the groups and command buffer systems under test out of the global registry, so
    // the rest of the game does not run. Lookup takes the fully qualified name, and the result is
    // dereferenced at once, so each name must be registered.
    for (const char* name :
         {"EntitiesExt.BeforeSimulationGroup", "EntitiesExt.AfterSimulationGroup",
          "EntitiesExt.BeginFrameGroup", "EntitiesExt.NextFrameEntityCommandBufferSystem",
          "EntitiesExt.BeginFrameEntityCommandBufferSystem",
          "EntitiesExt.AfterSimulationEntityCommandBufferSystem"})
        registry.Add(*ecs::SystemRegistry::Global().Find(name));
    registry.Add(ecs::MakeSystemTypeInfo<EarlyProbeSystem>());
    registry.Add(ecs::MakeSystemTypeInfo<LateRecorderSystem>());
    auto world = Build(registry);
    auto* beginFrame = world->GetExistingSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
    ASSERT_NE(beginFrame, nullptr);
    // Cleared before an empty first tick, which must add no entries: the expected log starts with
    // the second tick.
    Seen::log.clear();
    Tick(*world);

    // A scene object records between ticks.
    auto& ecb = beginFrame->ECB();
    ecb.AddComponent(ecb.CreateEntity(), Probe{1});
    // Recording has changed nothing yet. The entity appears when the begin-frame buffer is played
    // back in the next tick.
    EXPECT_EQ(world->EntityManager().EntityCount(), 0u);
    world->GetExistingSystem<LateRecorderSystem>()->recordNext = true;
    Tick(*world);  // probe 1 visible to the early system; the late system records probe 2
    Tick(*world);  // probe 2 lands at the next-frame playback, before the early system runs
    const std::vector<std::string> expected = {"early:1", "late:recorded", "early:1", "early:2"};
    EXPECT_EQ(Seen::log, expected);
}

}  // namespace lotmerge::frametest
