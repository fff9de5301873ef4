/*
 * Builds small worlds of test systems and checks when and in what order they run. Systems state
 * their group and constraints in a static Declare; a group is filled and sorted before Update, and
 * the resulting order is read back from names logged in the static Trace. The run-rule systems
 * count their own calls instead, so each tick can be checked against the entities present at that
 * moment. The last two tests drive a command buffer system and check its playback order and its
 * batch numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/World.h"

namespace lotmerge::ecstest {

struct Thing {
    int value = 0;
};
struct Flag {};

struct Trace {
    static inline std::vector<std::string> log;
};

class TestGroup final : public ecs::ComponentSystemGroup {};

// N is not used in the body; it gives each system a base class of its own. Name() yields the
// concrete system's name, such as ecstest.Zed, so one OnUpdate serves them all.
template <int N>
class Named : public ecs::SystemBase {
protected:
    void OnUpdate() override { Trace::log.push_back(std::string(Name())); }
};

// Names chosen so the tie-break and the constraints pull against each other.
class Zed final : public Named<0> {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<TestGroup>(); }
};
class Alpha final : public Named<1> {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<TestGroup>();
        d.UpdateAfter<Zed>();
    }
};
class Bb final : public Named<2> {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<TestGroup>({.OrderLast = true});
    }
};
class LongerName final : public Named<3> {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<TestGroup>({.OrderFirst = true});
    }
};
class Yy final : public Named<4> {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<TestGroup>(); }
};

TEST(SystemGroup, RunsFirstThenUnplacedThenLastWithConstraintsAndNameOrder) {
    ecs::World world("test");
    auto& group = world.GetOrCreateSystem<TestGroup>();
    // Added in an order that cannot pass by itself: Bb, which must run last, goes in first, and
    // LongerName, which must run first, goes in last.
    for (ecs::SystemBase* s : std::vector<ecs::SystemBase*>{
             &world.GetOrCreateSystem<Bb>(), &world.GetOrCreateSystem<Alpha>(),
             &world.GetOrCreateSystem<Zed>(), &world.GetOrCreateSystem<Yy>(),
             &world.GetOrCreateSystem<LongerName>()})
        group.AddSystemToUpdateList(s);
    group.SortSystems();
    // The log is static and shared by every Named system, so entries from earlier updates have to
    // go before the run that is checked.
    Trace::log.clear();
    group.Update();
    // Yy and Zed tie on length: by character; Alpha (shorter) waits for Zed.
    const std::vector<std::string> expected = {"ecstest.LongerName", "ecstest.Yy", "ecstest.Zed",
                                               "ecstest.Alpha", "ecstest.Bb"};
    EXPECT_EQ(Trace::log, expected);
}

// CycleB names CycleA in its constraint before that class is defined, so the declaration has to
// come first. Each of the two asks to run after the other, which no order can satisfy.
class CycleA;
class CycleB final : public Named<5> {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateAfter<CycleA>(); }
};
class CycleA final : public Named<6> {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateAfter<CycleB>(); }
};

TEST(SystemGroup, CycleIsAConfigurationError) {
    ecs::World world("test");
    auto& group = world.GetOrCreateSystem<TestGroup>();
    group.AddSystemToUpdateList(&world.GetOrCreateSystem<CycleA>());
    group.AddSystemToUpdateList(&world.GetOrCreateSystem<CycleB>());
    // A try block instead of EXPECT_THROW, because the message is checked as well: it has to name
    // a system in the cycle.
    try {
        group.SortSystems();
        FAIL() << "no error";
    } catch (const ecs::InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("CycleA"), std::string::npos);
    }
}

class QuerySystem final : public ecs::SystemBase {
public:
    int updates = 0, starts = 0, stops = 0;

protected:
    // The returned query is not kept; asking for it is enough to make the system run only while a
    // Thing exists.
    void OnCreate() override { GetEntityQuery(ecs::QueryDesc().All<Thing>()); }
    void OnStartRunning() override { ++starts; }
    void OnUpdate() override { ++updates; }
    void OnStopRunning() override { ++stops; }
};

class SingletonSystem final : public ecs::SystemBase {
public:
    int updates = 0;

protected:
    void OnCreate() override {
        GetEntityQuery(ecs::QueryDesc().All<Thing>());
        RequireForUpdate<Flag>();
    }
    void OnUpdate() override { ++updates; }
};

class AlwaysSystem final : public ecs::SystemBase {
public:
    // Lifts the query condition: this system asks for the same query as QuerySystem, yet it is
    // updated on the first tick, when there is no Thing.
    static void Declare(ecs::SystemDeclaration& d) { d.AlwaysUpdate(); }
    int updates = 0;

protected:
    void OnCreate() override { GetEntityQuery(ecs::QueryDesc().All<Thing>()); }
    void OnUpdate() override { ++updates; }
};

TEST(SystemRunRule, RunsOnlyWhenAQueryMatchesAndRequiredSingletonsExist) {
    ecs::World world("test");
    auto& q = world.GetOrCreateSystem<QuerySystem>();
    auto& s = world.GetOrCreateSystem<SingletonSystem>();
    auto& a = world.GetOrCreateSystem<AlwaysSystem>();
    // Updates each system once, directly and without a group. There are six ticks in all: the
    // always-updating system runs in each, QuerySystem in the second, third and fourth, and
    // SingletonSystem only in the third, when exactly one Flag exists.
    auto tick = [&] {
        q.Update();
        s.Update();
        a.Update();
    };
    auto& em = world.EntityManager();

    tick();
    EXPECT_EQ(q.updates, 0);
    EXPECT_EQ(a.updates, 1);

    const ecs::Entity thing = em.CreateEntity<Thing>();
    tick();
    EXPECT_EQ(q.updates, 1);
    EXPECT_EQ(q.starts, 1);
    EXPECT_EQ(s.updates, 0);  // no Flag singleton

    const ecs::Entity f1 = em.CreateEntity<Flag>();
    tick();
    EXPECT_EQ(s.updates, 1);
    const ecs::Entity f2 = em.CreateEntity<Flag>();
    tick();
    EXPECT_EQ(s.updates, 1);  // two flags: not a singleton
    em.DestroyEntity(f2);
    em.DestroyEntity(f1);

    em.DestroyEntity(thing);
    tick();
    EXPECT_EQ(q.updates, 3);
    EXPECT_EQ(q.stops, 1);
    // A Thing is created right after this, so the query matches again and only the disabled state
    // keeps the count at 3.
    q.SetEnabled(false);
    em.CreateEntity<Thing>();
    tick();
    EXPECT_EQ(q.updates, 3);  // disabled never runs
    EXPECT_EQ(a.updates, 6);
}

class Buffers final : public ecs::EntityCommandBufferSystem {};

TEST(CommandBufferSystem, PlaysBackBuffersInTheOrderTheyWereOpened) {
    ecs::World world("test");
    auto& sys = world.GetOrCreateSystem<Buffers>();
    auto& em = world.EntityManager();
    const ecs::Entity e = em.CreateEntity();
    auto& first = sys.CreateCommandBuffer();
    auto& second = sys.CreateCommandBuffer();
    second.AddComponent(e, Thing{2});  // recorded first, but in the later buffer
    first.AddComponent(e, Thing{1});
    // The buffer opened first is played first, so the value becomes 1 and then 2. Playback in
    // recording order would leave 1.
    sys.Update();
    EXPECT_EQ(em.GetComponent<Thing>(e).value, 2);
    EXPECT_EQ(sys.PendingBuffers(), 0u);
}

TEST(CommandBufferSystem, EachPlaybackStartsABatchNoSystemHasHadBefore) {
    // Declared outside the world loop, so the six batch numbers must differ between the two worlds
    // as well as between updates of one.
    std::set<std::uint64_t> seen;
    for (int worlds = 0; worlds < 2; ++worlds) {
        ecs::World world("test");
        auto& sys = world.GetOrCreateSystem<Buffers>();
        for (int updates = 0; updates < 3; ++updates) {
            const std::uint64_t batch = sys.PendingBatch();
            EXPECT_TRUE(seen.insert(batch).second) << batch;
            sys.CreateCommandBuffer();
            EXPECT_EQ(sys.PendingBatch(), batch);  // opening a buffer keeps the batch
            sys.Update();
        }
    }
}

}  // namespace lotmerge::ecstest
