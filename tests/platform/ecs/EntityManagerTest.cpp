/*
 * Pins down the behaviour of the entity store: handles, components, queries, singletons and
 * deferred commands. Each test builds its own EntityManager, so no state passes between tests.
 * Changes go either straight to the manager, where they take effect at once, or into an
 * EntityCommandBuffer, where they wait for Playback. Queries are then used to look at the result.
 */
#include <gtest/gtest.h>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"

namespace lotmerge::ecstest {

struct Pos {
    float x = 0, y = 0;
};
struct Vel {
    float x = 0, y = 0;
};
// The non-zero default lets a test tell a default-constructed component from one added with a
// value.
struct Hp {
    int value = 100;
};
// Empty types serve as tags: only their presence on an entity matters.
struct Frozen {};
struct Marked {};
// IsCleanup makes this component outlast DestroyEntity. The entity stays as a remainder until the
// component is removed explicitly.
struct LineRef {
    static constexpr bool IsCleanup = true;
    ecs::Entity line;
};

using ecs::Entity;
using ecs::EntityManager;
using ecs::QueryDesc;

TEST(EntityManager, RecycledIndexGetsNewVersionAndOldHandleIsDead) {
    EntityManager em;
    const Entity a = em.CreateEntity<Pos>();
    em.DestroyEntity(a);
    const Entity b = em.CreateEntity<Pos>();
    // A freed index is reused at once, so the version is what tells the old handle from the new
    // one.
    EXPECT_EQ(a.Index, b.Index);
    EXPECT_NE(a.Version, b.Version);
    EXPECT_FALSE(em.Exists(a));
    EXPECT_TRUE(em.Exists(b));
    // The index now belongs to an entity that does have Pos, so this is false only because the
    // version is checked too.
    EXPECT_FALSE(em.HasComponent<Pos>(a));
    EXPECT_FALSE(Entity::Null().IsDeferred());
    EXPECT_FALSE(em.Exists(Entity::Null()));
}

TEST(EntityManager, AddWithValueOnPresentComponentSetsIt) {
    EntityManager em;
    const Entity e = em.CreateEntity();
    EXPECT_TRUE(em.AddComponent<Hp>(e));
    EXPECT_EQ(em.GetComponent<Hp>(e).value, 100);
    EXPECT_FALSE(em.AddComponent<Hp>(e));  // default add on present: no-op
    // Unlike the default add above, an add with a value overwrites: 100 becomes 7.
    em.AddComponent(e, Hp{7});
    EXPECT_EQ(em.GetComponent<Hp>(e).value, 7);
    EXPECT_TRUE(em.RemoveComponent<Hp>(e));
    EXPECT_FALSE(em.RemoveComponent<Hp>(e));
    EXPECT_THROW(em.GetComponent<Hp>(e), ecs::InvalidOperationError);
}

TEST(EntityManager, CleanupComponentKeepsRemainderUntilRemoved) {
    EntityManager em;
    const Entity line = em.CreateEntity();
    const Entity car = em.CreateEntity<Pos, Vel>();
    em.AddComponent(car, LineRef{line});
    // Strips Pos and Vel but leaves LineRef, so the handle keeps its version and still exists.
    em.DestroyEntity(car);

    EXPECT_TRUE(em.Exists(car));
    EXPECT_FALSE(em.HasComponent<Pos>(car));
    EXPECT_FALSE(em.HasComponent<Vel>(car));
    ASSERT_TRUE(em.HasComponent<LineRef>(car));
    EXPECT_EQ(em.GetComponent<LineRef>(car).line, line);
    EXPECT_EQ(em.CreateEntityQuery(QueryDesc().All<LineRef>()).CalculateEntityCount(), 1);
    EXPECT_EQ(em.CreateEntityQuery(QueryDesc().All<Pos>()).CalculateEntityCount(), 0);

    em.DestroyEntity(car);  // destroying the remainder again changes nothing
    EXPECT_TRUE(em.Exists(car));

    // Taking the last cleanup component off a destroyed entity finishes the destruction and frees
    // its index for reuse.
    em.RemoveComponent<LineRef>(car);
    EXPECT_FALSE(em.Exists(car));
    const Entity next = em.CreateEntity();
    EXPECT_EQ(next.Index, car.Index);
    EXPECT_NE(next.Version, car.Version);
}

TEST(EntityManager, CleanupComponentAloneDoesNotKeepLiveEntityFromDying) {
    EntityManager em;
    const Entity e = em.CreateEntity();
    em.AddComponent(e, LineRef{});
    // Leaves the entity with no components at all. Removal ends an entity only if DestroyEntity
    // was called on it before.
    em.RemoveComponent<LineRef>(e);  // not destroyed: stays alive
    EXPECT_TRUE(em.Exists(e));
}

TEST(EntityQuery, FiltersAllNoneAny) {
    EntityManager em;
    const Entity pv = em.CreateEntity<Pos, Vel>();
    const Entity pvf = em.CreateEntity<Pos, Vel, Frozen>();
    const Entity p = em.CreateEntity<Pos>();
    const Entity pm = em.CreateEntity<Pos, Marked>();
    // Matches none of the cases, so a filter that is too loose would show up as an extra entity.
    em.CreateEntity<Vel>();

    struct Case {
        QueryDesc desc;
        std::vector<Entity> expected;
    };
    // All, None and Any combine: of the four entities with Pos, All<Pos>().Any<Frozen, Marked>()
    // keeps the two that also carry at least one of the tags.
    const std::vector<Case> cases = {
        {QueryDesc().All<Pos, Vel>(), {pv, pvf}},
        {QueryDesc().All<Pos, Vel>().None<Frozen>(), {pv}},
        {QueryDesc().All<Pos>().Any<Frozen, Marked>(), {pvf, pm}},
        {QueryDesc().All<Pos>().None<Vel>(), {p, pm}},
        {QueryDesc().Any<Frozen, Marked>(), {pvf, pm}},
        {QueryDesc().All<Hp>(), {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto got = em.CreateEntityQuery(cases[i].desc).ToEntityArray();
        // Both sides are sorted because this test is about which entities match, not the order
        // they come in.
        std::sort(got.begin(), got.end());
        auto want = cases[i].expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "case " << i;
        EXPECT_EQ(em.CreateEntityQuery(cases[i].desc).IsEmpty(), want.empty()) << "case " << i;
    }
}

TEST(EntityQuery, ForEachWritesThroughAndOrderIsDeterministic) {
    // Destroys 17 of 50 entities, then creates 10 more, so the order is tested on storage with
    // gaps and reused indices. The 43 left are compared between two separate managers.
    auto run = [] {
        EntityManager em;
        std::vector<Entity> all;
        for (int i = 0; i < 50; ++i)
            all.push_back(em.CreateEntity<Pos, Vel>());
        for (int i = 0; i < 50; i += 3)
            em.DestroyEntity(all[i]);
        for (int i = 0; i < 10; ++i)
            em.CreateEntity<Pos, Vel>();
        auto q = em.CreateEntityQuery(QueryDesc().All<Pos>().ReadOnly<Vel>());
        q.ForEach([](Pos& p, const Vel&) { p.x += 1.0f; });
        std::vector<Entity> order;
        q.ForEach([&](Entity e, const Pos& p) {
            // Pos starts at 0, so a 1 here proves that the first pass wrote to the stored
            // component and not to a copy.
            EXPECT_EQ(p.x, 1.0f);
            order.push_back(e);
        });
        return order;
    };
    EXPECT_EQ(run(), run());
}

TEST(EntityQuery, ForEachRejectsParametersOutsideTheQueryAndStructuralChanges) {
    EntityManager em;
    const Entity e = em.CreateEntity<Pos, Vel>();
    auto q = em.CreateEntityQuery(QueryDesc().All<Pos>());
    // The entity does have Vel, but the query does not name it, and that alone makes the call
    // throw.
    EXPECT_THROW(q.ForEach([](Pos&, Vel&) {}), ecs::InvalidOperationError);
    // Adding a component changes which components the entity is stored with, so it is refused
    // while the query is being walked. The checks after it show that nothing was added and that
    // the ban ends even when the loop is left by an exception.
    EXPECT_THROW(q.ForEach([&](Entity x, Pos&) { em.AddComponent<Frozen>(x); }),
                 ecs::InvalidOperationError);
    EXPECT_FALSE(em.HasComponent<Frozen>(e));
    em.AddComponent<Frozen>(e);  // allowed again once the iteration is over
    EXPECT_TRUE(em.HasComponent<Frozen>(e));
}

TEST(EntityQuery, SingletonNeedsExactlyOneMatch) {
    EntityManager em;
    Hp out;
    // No match and more than one match both make TryGetSingleton return false; only
    // GetSingletonEntity throws.
    EXPECT_FALSE(em.TryGetSingleton(out));
    const Entity a = em.CreateEntity();
    em.AddComponent(a, Hp{5});
    ASSERT_TRUE(em.TryGetSingleton(out));
    EXPECT_EQ(out.value, 5);
    EXPECT_EQ(em.GetSingletonEntity<Hp>(), a);
    const Entity b = em.CreateEntity<Hp>();
    EXPECT_FALSE(em.TryGetSingleton(out));
    EXPECT_FALSE(em.HasSingleton<Hp>());
    EXPECT_THROW(em.GetSingletonEntity<Hp>(), ecs::InvalidOperationError);
    em.DestroyEntity(b);
    EXPECT_TRUE(em.HasSingleton<Hp>());
}

TEST(CommandBuffer, PlaysBackInRecordingOrderWithPlaceholders) {
    EntityManager em;
    ecs::EntityCommandBuffer ecb;
    // The placeholder stands for an entity that Playback will create. It can be used in later
    // commands of this buffer, but the real entity has to be found through a query afterwards.
    const Entity placeholder = ecb.CreateEntity();
    EXPECT_TRUE(placeholder.IsDeferred());
    ecb.AddComponent(placeholder, Hp{1});
    ecb.SetComponent(placeholder, Hp{2});
    ecb.AddComponent<Frozen>(placeholder);
    ecb.RemoveComponent<Frozen>(placeholder);
    ecb.AddComponent(placeholder, Pos{3, 4});
    EXPECT_EQ(em.EntityCount(), 0u);
    ecb.Playback(em);

    auto q = em.CreateEntityQuery(QueryDesc().All<Hp, Pos>());
    ASSERT_EQ(q.CalculateEntityCount(), 1);
    const Entity e = q.GetSingletonEntity();
    // Set ran after add, so 2 replaces 1; likewise Frozen was added and then removed.
    EXPECT_EQ(em.GetComponent<Hp>(e).value, 2);
    EXPECT_FALSE(em.HasComponent<Frozen>(e));
    EXPECT_EQ(em.GetComponent<Pos>(e).y, 4.0f);
    EXPECT_TRUE(ecb.IsEmpty());
}

TEST(CommandBuffer, QueryCommandsTakeTheEntitiesMatchingWhenRecorded) {
    EntityManager em;
    const Entity a = em.CreateEntity<Pos>();
    const Entity b = em.CreateEntity<Pos>();
    ecs::EntityCommandBuffer ecb;
    auto q = em.CreateEntityQuery(QueryDesc().All<Pos>());
    // The matches are fixed here as a and b, not looked up again during Playback.
    ecb.AddComponentForQuery<Marked>(q);
    const Entity late = em.CreateEntity<Pos>();  // matches only after recording
    ecb.Playback(em);
    EXPECT_TRUE(em.HasComponent<Marked>(a));
    EXPECT_TRUE(em.HasComponent<Marked>(b));
    EXPECT_FALSE(em.HasComponent<Marked>(late));

    // The played buffer is used again. The query now matches a, b and late, so all three are due
    // to get Hp, but the destroy takes only a and b, which carry Marked.
    ecb.AddComponentForQuery(q, Hp{9});
    ecb.DestroyEntitiesForQuery(em.CreateEntityQuery(QueryDesc().All<Marked>()));
    ecb.Playback(em);
    EXPECT_FALSE(em.Exists(a));
    EXPECT_FALSE(em.Exists(b));
    EXPECT_EQ(em.GetComponent<Hp>(late).value, 9);
}

TEST(CommandBuffer, CommandsOnDeadEntitiesAreSkipped) {
    EntityManager em;
    const Entity e = em.CreateEntity<Pos>();
    ecs::EntityCommandBuffer ecb;
    // The commands after this one find the entity dead during Playback. They must not throw, and
    // the skip counter ends at 1, not 3.
    ecb.DestroyEntity(e);
    ecb.AddComponent<Frozen>(e);
    ecb.RemoveComponent<Pos>(e);
    ecb.DestroyEntity(e);
    ecb.Playback(em);
    EXPECT_FALSE(em.Exists(e));
    EXPECT_EQ(ecb.SkippedCommands(), 1u);
    EXPECT_EQ(em.EntityCount(), 0u);
}

}  // namespace lotmerge::ecstest
