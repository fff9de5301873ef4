// Queries over pools that share one order, hot queries and bulk command playback: they must
// visit what an entity-by-entity walk of the smallest required pool visits, in that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"

namespace lotmerge::ecspackedtest {

struct Pos {
    float x = 0;
};
struct Vel {
    float x = 0;
};
struct Mass {
    float kg = 1;
};
struct Sleeping {};
struct Selected {};
// An entity that holds a Ticket is not released by DestroyEntity; it stays until the Ticket is
// removed. The clean-up steps below rely on this.
struct Ticket {
    static constexpr bool IsCleanup = true;
    int number = 0;
};

using ecs::Entity;
using ecs::EntityManager;
using ecs::QueryDesc;

// The documented order, entity by entity: the smallest required pool (the first of equal
// ones) filtered by the description.
template <typename... Required>
std::vector<Entity> ReferenceOrder(EntityManager& em, const QueryDesc& desc) {
    // The strict comparison keeps the first pool on a tie, so the order of the template arguments
    // matters: with 171 Pos and 171 Vel, ReferenceOrder<Pos, Vel> walks Pos. At least one type is
    // needed, as the list would otherwise have nothing to deduce its type from, so driver is set
    // before it is used.
    const ecs::PoolBase* driver = nullptr;
    for (const ecs::PoolBase* p : {static_cast<const ecs::PoolBase*>(&em.Pool<Required>())...})
        if (!driver || p->Size() < driver->Size()) driver = p;
    std::vector<Entity> out;
    // Walks the driver's dense array from slot 0 up and asks the description about each entity's
    // mask, so the result depends on no query and no group.
    for (std::size_t i = 0; i < driver->Size(); ++i)
        if (desc.Matches(em.MaskOf(driver->Entities()[i]))) out.push_back(driver->Entities()[i]);
    return out;
}

// One named change to the world. The entity list is passed by reference because steps append to
// it, and later steps index into the same list.
struct History {
    std::string name;
    std::function<void(EntityManager&, std::vector<Entity>&)> apply;
};

// Steps applied one after another to 200 entities made from one archetype (enough for the
// query to walk a packed prefix, not only entity by entity).
std::vector<History> Histories() {
    // The steps build on each other, so their order is part of the test. Counting Pos/Vel after
    // each gives 200/200, 171/171, 171/171, 170/171, 175/176, 175/177, 176/177 and 177/177: Pos is
    // the smaller pool or the first of equals throughout, so it drives the expected order each
    // time.
    return {
        {"untouched", [](EntityManager&, std::vector<Entity>&) {}},
        {"destroyed in the middle",
         [](EntityManager& em, std::vector<Entity>& all) {
             // Hits 3, 10, 17 and so on up to 199, which is 29 of the 200. Entries 11 and 20 are
             // not among them, and the later steps need both alive.
             for (std::size_t i = 3; i < all.size(); i += 7)
                 em.DestroyEntity(all[i]);
         }},
        {"velocity taken and given back",
         [](EntityManager& em, std::vector<Entity>& all) {
             // Only the Vel pool is touched, so the sizes stay equal while the two pools may no
             // longer agree on their order. The value has to come back as twice the index, because
             // the test checks it on every visit.
             em.RemoveComponent<Vel>(all[11]);
             em.AddComponent(all[11], Vel{all[11].Index * 2.0f});
         }},
        {"position taken from one",
         [](EntityManager& em, std::vector<Entity>& all) { em.RemoveComponent<Pos>(all[20]); }},
        {"new entities get their components in the other order",
         [](EntityManager& em, std::vector<Entity>& all) {
             for (int i = 0; i < 5; ++i) {
                 // Vel goes in before Pos, the reverse of the type order used for the first 200.
                 // Pos can keep its default value, since the test overwrites it before reading it.
                 const Entity e = em.CreateEntity();
                 em.AddComponent(e, Vel{e.Index * 2.0f});
                 em.AddComponent<Pos>(e);
                 all.push_back(e);
             }
         }},
        {"a velocity-only entity",
         [](EntityManager& em, std::vector<Entity>& all) {
             all.push_back(em.CreateEntity<Vel>());
         }},
        {"a position-only entity",
         [](EntityManager& em, std::vector<Entity>& all) {
             all.push_back(em.CreateEntity<Pos>());
         }},
        {"position given back",
         [](EntityManager& em, std::vector<Entity>& all) { em.AddComponent<Pos>(all[20]); }},
    };
}

// After each step the kept queries are compared with ReferenceOrder, computed afresh from the
// pools. Vel carries twice the entity index from the start, so a visit that pairs an entity with
// another one's data shows up as a wrong value and not only as a wrong order.
TEST(PackedIteration, ForEachFollowsTheSmallestPoolThroughEveryHistory) {
    EntityManager em;
    std::vector<Entity> all;
    for (int i = 0; i < 200; ++i) {
        all.push_back(em.CreateEntity<Pos, Vel>());
        em.SetComponent(all.back(), Vel{all.back().Index * 2.0f});
    }
    // One query kept across the steps: what it remembers must follow every change.
    auto q = em.CreateEntityQuery(QueryDesc().All<Pos>().ReadOnly<Vel>());
    // The excluded component is first added after this query exists, so the query has to notice a
    // Mass pool that was empty when it was made. From then on all[0] is the one entity it leaves
    // out, and no step destroys that entity.
    auto withMass = em.CreateEntityQuery(QueryDesc().All<Pos, Vel>().None<Mass>());
    em.AddComponent<Mass>(all[0]);
    for (const History& h : Histories()) {
        h.apply(em, all);
        const auto want = ReferenceOrder<Pos, Vel>(em, q.Desc());
        std::vector<Entity> got;
        q.ForEach([&](Entity e, Pos& p, const Vel& v) {
            EXPECT_EQ(v.x, e.Index * 2.0f) << h.name;
            got.push_back(e);
            // Written through the reference and read back below with GetComponent, which shows
            // that the walk handed out the stored component and not a copy. It also resets the
            // values that the previous step's second walk raised by one.
            p.x = static_cast<float>(e.Index);
        });
        EXPECT_EQ(got, want) << h.name;
        EXPECT_EQ(q.ToEntityArray(), want) << h.name;
        EXPECT_EQ(q.CalculateEntityCount(), static_cast<int>(want.size())) << h.name;
        for (Entity e : want)
            EXPECT_EQ(em.GetComponent<Pos>(e).x, static_cast<float>(e.Index)) << h.name;
        // The entity-less form walks the same entities.
        int visits = 0;
        // Adding instead of assigning reveals repeats: entity 8 must end at 9, while a missed
        // visit would leave 8 and a double one would give 10.
        q.ForEach([&](Pos& p, const Vel&) {
            p.x += 1;
            ++visits;
        });
        EXPECT_EQ(visits, static_cast<int>(want.size())) << h.name;
        for (Entity e : want)
            EXPECT_EQ(em.GetComponent<Pos>(e).x, static_cast<float>(e.Index) + 1) << h.name;

        std::vector<Entity> filtered;
        // The callback asks for Pos alone although the query also requires Vel. The parameters
        // must not widen the set of matches or change which pool sets the order.
        withMass.ForEach([&](Entity e, const Pos&) { filtered.push_back(e); });
        EXPECT_EQ(filtered, (ReferenceOrder<Pos, Vel>(em, withMass.Desc()))) << h.name;
    }
}

// Group members sit at the front of every owned pool, in one order, with their own values.
void ExpectPacked(EntityManager& em, const ecs::EntityQuery& hot, const std::string& step) {
    // An ASSERT in this helper returns from the helper only, so the calling test goes on with its
    // next step. The null check has to come first because everything after it reads the group.
    const ecs::PackedGroup* g = hot.Group();
    ASSERT_NE(g, nullptr) << step;
    // The same types without Hot give a second opinion on who belongs in the group. Size and
    // membership are both checked against this query.
    auto plain = em.CreateEntityQuery(QueryDesc().All<Pos, Vel, Mass>());
    auto members = plain.ToEntityArray();
    ASSERT_EQ(g->Size(), members.size()) << step;
    for (std::uint32_t i = 0; i < g->Size(); ++i) {
        // Slot i of Pos names the entity that slot i of the other two pools must hold as well.
        // Slots from Size() on are not looked at, since non-members may lie there in any order.
        const Entity e = em.Pool<Pos>().Entities()[i];
        EXPECT_EQ(em.Pool<Vel>().Entities()[i], e) << step << " slot " << i;
        EXPECT_EQ(em.Pool<Mass>().Entities()[i], e) << step << " slot " << i;
    }
    auto got = hot.ToEntityArray();
    std::vector<Entity> visited;
    // The three values are one, two and three times the index, as MakeBody sets them: entity 4
    // must show 4, 8 and 12. A pool whose entities were moved without their values, or the
    // reverse, fails here.
    hot.ForEach([&](Entity e, const Pos& p, const Vel& v, const Mass& m) {
        visited.push_back(e);
        EXPECT_EQ(p.x, static_cast<float>(e.Index)) << step;
        EXPECT_EQ(v.x, static_cast<float>(e.Index) * 2) << step;
        EXPECT_EQ(m.kg, static_cast<float>(e.Index) * 3) << step;
    });
    EXPECT_EQ(visited, got) << step;
    // Sorting must wait until the visiting order has been compared above. It is needed now because
    // the hot and the plain query have to agree on the members but not on their order.
    std::sort(got.begin(), got.end());
    std::sort(members.begin(), members.end());
    EXPECT_EQ(got, members) << step;
}

// Each value is derived from the entity's own index, so ExpectPacked can tell whose data it sees
// without a table of expected values. Any step that gives a component back has to use the same
// factors.
Entity MakeBody(EntityManager& em) {
    const Entity e = em.CreateEntity<Pos, Vel, Mass>();
    const auto i = static_cast<float>(e.Index);
    em.SetComponent(e, Pos{i});
    em.SetComponent(e, Vel{i * 2});
    em.SetComponent(e, Mass{i * 3});
    return e;
}

TEST(PackedIteration, HotQueryKeepsItsMatchesPackedThroughStructuralChanges) {
    // Builds a whole world from nothing, applies every step and returns the group's order after
    // each. Running it twice and comparing the results checks that the order follows from the
    // changes alone.
    auto run = [] {
        EntityManager em;
        std::vector<Entity> bodies;
        for (int i = 0; i < 12; ++i) {
            bodies.push_back(MakeBody(em));
            // These alternate with the bodies in the Pos and Vel pools, so the members are not at
            // the front by luck and packing has to move them there.
            em.CreateEntity<Pos, Vel>();  // never a member
        }
        // Leaves 11 of the 12 bodies as members when the hot query is made, so the group must be
        // built from existing entities and must leave this one out.
        em.RemoveComponent<Mass>(bodies[2]);  // a non-member before the group exists
        auto hot = em.CreateEntityQuery(QueryDesc().All<Pos, Vel, Mass>().Hot());
        ExpectPacked(em, hot, "packed on creation");

        struct Step {
            const char* name;
            std::function<void()> apply;
        };
        ecs::EntityCommandBuffer ecb;
        // The member count goes from 11 to 12, 11, 10, 9, 10, 11, 9, 0 and 1. The steps share the
        // world, the body list and one command buffer by reference, so moving one changes what the
        // later ones find.
        const std::vector<Step> steps = {
            {"mass given back", [&] { em.AddComponent(bodies[2], Mass{bodies[2].Index * 3.0f}); }},
            {"velocity taken", [&] { em.RemoveComponent<Vel>(bodies[5]); }},
            {"destroyed", [&] { em.DestroyEntity(bodies[0]); }},
            {"held by a clean-up component",
             [&] {
                 // The Ticket must be added before the destroy. It keeps the entity from being
                 // released, so the body leaves the group by another route than bodies[0], which
                 // held no clean-up component.
                 em.AddComponent(bodies[7], Ticket{1});
                 em.DestroyEntity(bodies[7]);
             }},
            {"new bodies", [&] { bodies.push_back(MakeBody(em)); }},
            {"velocity given back through a buffer",
             [&] {
                 ecb.AddComponent(bodies[5], Vel{bodies[5].Index * 2.0f});
                 ecb.Playback(em);
             }},
            {"mass taken from a query's matches",
             [&] {
                 // Nothing is Selected yet, so this first command covers no entity. The second is
                 // recorded after bodies 3 and 4 get the tag and covers those two; both are played
                 // back together.
                 ecb.RemoveComponentForQuery<Mass>(
                     em.CreateEntityQuery(QueryDesc().All<Mass, Selected>()));
                 em.AddComponent<Selected>(bodies[3]);
                 em.AddComponent<Selected>(bodies[4]);
                 ecb.RemoveComponentForQuery<Mass>(
                     em.CreateEntityQuery(QueryDesc().All<Mass, Selected>()));
                 ecb.Playback(em);
             }},
            {"everything destroyed by a buffer",
             [&] {
                 // Takes the Pos and Vel entities as well as the members, so the group shrinks to
                 // nothing. The step after it shows that an empty group still accepts a new
                 // member.
                 ecb.DestroyEntitiesForQuery(em.CreateEntityQuery(QueryDesc().All<Pos>()));
                 ecb.Playback(em);
             }},
            {"one new body", [&] { bodies.push_back(MakeBody(em)); }},
        };
        std::vector<std::vector<Entity>> orders;
        for (const Step& s : steps) {
            s.apply();
            ExpectPacked(em, hot, s.name);
            orders.push_back(hot.ToEntityArray());
        }
        return orders;
    };
    EXPECT_EQ(run(), run());
}

// The cases run in order against one manager, and the first claims Pos, Vel and Mass. Its query
// variable goes out of scope before the next case, yet the overlapping case is expected to find
// those types still taken.
TEST(PackedIteration, HotQueriesShareAGroupOnlyOverTheSameTypes) {
    EntityManager em;
    for (int i = 0; i < 6; ++i)
        MakeBody(em);
    const Entity sleeper = MakeBody(em);
    em.AddComponent<Sleeping>(sleeper);

    struct Case {
        const char* name;
        QueryDesc desc;
        // Whether Group() should be non-null. A hot query that gets no group must still give
        // correct answers, as the overlapping case does with 7 matches.
        bool packed;
        int matches;
    };
    const std::vector<Case> cases = {
        {"first over its types", QueryDesc().All<Pos, Vel, Mass>().Hot(), true, 7},
        {"same types, other filter", QueryDesc().All<Pos, Vel, Mass>().None<Sleeping>().Hot(), true,
         6},
        {"same types, read only", QueryDesc().All<Pos>().ReadOnly<Vel, Mass>().Hot(), true, 7},
        {"overlapping types", QueryDesc().All<Pos, Vel>().Hot(), false, 7},
        {"disjoint types", QueryDesc().All<Sleeping>().Hot(), true, 1},
        {"not hot", QueryDesc().All<Pos, Vel, Mass>(), false, 7},
    };
    const ecs::PackedGroup* first = nullptr;
    for (const Case& c : cases) {
        auto q = em.CreateEntityQuery(c.desc);
        EXPECT_EQ(q.Group() != nullptr, c.packed) << c.name;
        EXPECT_EQ(q.CalculateEntityCount(), c.matches) << c.name;
        int visits = 0;
        q.ForEach([&](Entity) { ++visits; });
        EXPECT_EQ(visits, c.matches) << c.name;
        EXPECT_EQ(q.IsEmpty(), c.matches == 0) << c.name;
        if (!first) first = q.Group();
        // The mask comparison picks the cases over the first one's types. The Sleeping case is
        // packed too, but over other types, so it is not held to the same group.
        if (c.packed && c.desc.AllMask == cases[0].desc.AllMask) {
            EXPECT_EQ(q.Group(), first) << c.name;
        }
    }
}

// Creating a hot query may reorder the pools to pack its matches, which would move components
// under a running walk. The one body matters: with no match the callback would not run and nothing
// would be thrown.
TEST(PackedIteration, HotQueryIsRefusedWhileAnotherIterates) {
    EntityManager em;
    MakeBody(em);
    auto q = em.CreateEntityQuery(QueryDesc().All<Pos>());
    EXPECT_THROW(q.ForEach([&](const Pos&) {
        em.CreateEntityQuery(QueryDesc().All<Pos, Vel, Mass>().Hot());
    }),
                 ecs::InvalidOperationError);
}

// Each kept query is asked again after every step and compared with a count from a query requested
// at that moment. The descriptions cover required, excluded and optional types, so a change in any
// of those pools has to reach the answer.
TEST(QueryAnswers, EmptinessFollowsEveryPoolItDependsOn) {
    EntityManager em;
    const Entity a = em.CreateEntity<Pos, Vel>();
    const Entity b = em.CreateEntity<Pos>();
    // Kept across the steps, as systems keep theirs: each answer must follow the last change.
    const std::vector<QueryDesc> descs = {
        QueryDesc().All<Pos, Vel>(),
        QueryDesc().All<Pos, Vel>().None<Sleeping>(),
        QueryDesc().All<Pos>().Any<Selected, Mass>(),
        QueryDesc().All<Pos>().None<Vel>(),
        QueryDesc().All<Ticket>(),
    };
    std::vector<ecs::EntityQuery> kept;
    for (const QueryDesc& d : descs)
        kept.push_back(em.CreateEntityQuery(d));
    struct Step {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}},
        {"excluded tag on the only match", [&] { em.AddComponent<Sleeping>(a); }},
        {"optional tag", [&] { em.AddComponent<Selected>(b); }},
        {"required component taken", [&] { em.RemoveComponent<Vel>(a); }},
        {"excluded tag taken", [&] { em.RemoveComponent<Sleeping>(a); }},
        {"required component given back", [&] { em.AddComponent<Vel>(a); }},
        {"optional tag taken, another given",
         [&] {
             // One optional type goes as another arrives on a different entity. The third query
             // stays non-empty, but its match moves from b, through Selected, to a, through Mass.
             em.RemoveComponent<Selected>(b);
             em.AddComponent<Mass>(a);
         }},
        {"held by a clean-up component",
         [&] {
             // With the Ticket in place the destroy does not release a, so the query for Ticket
             // has a match until the next step takes it away.
             em.AddComponent(a, Ticket{});
             em.DestroyEntity(a);
         }},
        {"clean-up component taken", [&] { em.RemoveComponent<Ticket>(a); }},
        {"the last one destroyed", [&] { em.DestroyEntity(b); }},
        {"a new one", [&] { em.CreateEntity<Pos, Vel, Mass>(); }},
    };
    for (const Step& step : steps) {
        step.apply();
        for (std::size_t i = 0; i < descs.size(); ++i) {
            const bool none = em.CreateEntityQuery(descs[i]).CalculateEntityCount() == 0;
            EXPECT_EQ(kept[i].IsEmpty(), none) << step.name << ", query " << i;
            // Asked twice with no change in between, so an answer that was remembered by the first
            // call must equal the one that was worked out.
            EXPECT_EQ(kept[i].IsEmpty(), none) << step.name << ", query " << i << " again";
        }
    }
}

TEST(CommandBufferBulk, LikeCommandsPlayBackAsRecorded) {
    struct Case {
        const char* name;
        // Records into the buffer; returns the entities expected to end with the tag.
        std::function<std::vector<Entity>(EntityManager&, ecs::EntityCommandBuffer&,
                                          const std::vector<Entity>&)>
            record;
        // Expected SkippedCommands() after playback. Adding a tag that is already present, or
        // removing one that is already gone, is not counted.
        std::size_t skipped;
    };
    const std::vector<Case> cases = {
        {"adds, one twice and one present",
         [](EntityManager& em, ecs::EntityCommandBuffer& ecb, const std::vector<Entity>& e) {
             em.AddComponent<Sleeping>(e[2]);
             for (int i : {0, 1, 1, 2})
                 ecb.AddComponent<Sleeping>(e[i]);
             return std::vector<Entity>{e[0], e[1], e[2]};
         },
         0},
        {"add, remove, add again in one run of adds",
         [](EntityManager&, ecs::EntityCommandBuffer& ecb, const std::vector<Entity>& e) {
             // The second add of e[1] must not be merged with the first two across the removals.
             // If all adds ran before the removes, neither entity would end up tagged; in recorded
             // order e[1] does.
             ecb.AddComponent<Sleeping>(e[0]);
             ecb.AddComponent<Sleeping>(e[1]);
             ecb.RemoveComponent<Sleeping>(e[0]);
             ecb.RemoveComponent<Sleeping>(e[1]);
             ecb.AddComponent<Sleeping>(e[1]);
             return std::vector<Entity>{e[1]};
         },
         0},
        {"dead handles inside a run",
         [](EntityManager& em, ecs::EntityCommandBuffer& ecb, const std::vector<Entity>& e) {
             // Two of the four adds name the dead e[1] and count as skipped. The removal from it
             // is not counted, so the total is 2 and not 3, and the live entities around it still
             // get their tags.
             em.DestroyEntity(e[1]);
             for (int i : {0, 1, 2, 1})
                 ecb.AddComponent<Sleeping>(e[i]);
             ecb.RemoveComponent<Sleeping>(e[1]);
             return std::vector<Entity>{e[0], e[2]};
         },
         2},
        {"a placeholder between adds",
         [](EntityManager&, ecs::EntityCommandBuffer& ecb, const std::vector<Entity>& e) {
             // This handle stands for an entity that is made during playback, so one add in the
             // middle of the others has to be resolved to the real entity first.
             const Entity p = ecb.CreateEntity();
             ecb.AddComponent<Sleeping>(e[0]);
             ecb.AddComponent<Sleeping>(p);
             ecb.AddComponent<Sleeping>(e[1]);
             ecb.AddComponent<Selected>(e[3]);  // another type breaks the run
             ecb.AddComponent<Sleeping>(e[2]);
             return std::vector<Entity>{e[0], e[1], e[2]};  // the placeholder's has no Pos
         },
         0},
        {"a query's matches die before playback",
         [](EntityManager& em, ecs::EntityCommandBuffer& ecb, const std::vector<Entity>& e) {
             // The matches are taken when the command is recorded: all four entities are in it,
             // and the two destroyed afterwards are skipped at playback. A query evaluated at
             // playback would skip none.
             ecb.AddComponentForQuery<Sleeping>(em.CreateEntityQuery(QueryDesc().All<Pos>()));
             em.DestroyEntity(e[0]);
             em.DestroyEntity(e[3]);
             return std::vector<Entity>{e[1], e[2]};
         },
         2},
        {"a query's matches lose the tag",
         [](EntityManager& em, ecs::EntityCommandBuffer& ecb, const std::vector<Entity>& e) {
             for (Entity x : e)
                 em.AddComponent<Sleeping>(x);
             em.AddComponent<Selected>(e[1]);
             em.AddComponent<Selected>(e[2]);
             // Both commands are recorded while e[1] and e[2] still have the tag, so both cover
             // the same pair. The second finds the tags already gone, which must do no harm.
             ecb.RemoveComponentForQuery<Sleeping>(
                 em.CreateEntityQuery(QueryDesc().All<Sleeping, Selected>()));
             ecb.RemoveComponentForQuery<Sleeping>(
                 em.CreateEntityQuery(QueryDesc().All<Sleeping, Selected>()));
             return std::vector<Entity>{e[0], e[3]};
         },
         0},
    };
    for (const Case& c : cases) {
        EntityManager em;
        std::vector<Entity> e;
        for (int i = 0; i < 4; ++i)
            e.push_back(em.CreateEntity<Pos>());
        ecs::EntityCommandBuffer ecb;
        auto want = c.record(em, ecb, e);
        ecb.Playback(em);
        EXPECT_EQ(ecb.SkippedCommands(), c.skipped) << c.name;
        auto tagged = em.CreateEntityQuery(QueryDesc().All<Sleeping, Pos>()).ToEntityArray();
        std::sort(tagged.begin(), tagged.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(tagged, want) << c.name;
        // Membership and pool agree: the tag pool holds exactly the tagged entities.
        auto& pool = em.Pool<Sleeping>();
        // Entities() and SlotOf() have to be inverses: the entity in slot i must report slot i. A
        // bulk change that moved entries without updating the lookup would fail here.
        for (std::size_t i = 0; i < pool.Size(); ++i) {
            const Entity x = pool.Entities()[i];
            EXPECT_TRUE(em.HasComponent<Sleeping>(x)) << c.name;
            EXPECT_EQ(pool.SlotOf(x.Index), i) << c.name;
        }
        // Without the Pos filter the placeholder's entity counts too: in that case the pool holds
        // 4 entries while the list above has 3.
        EXPECT_EQ(pool.Size(),
                  static_cast<std::size_t>(
                      em.CreateEntityQuery(QueryDesc().All<Sleeping>()).CalculateEntityCount()))
            << c.name;
    }
}

TEST(CommandBufferBulk, RemovingTheLastCleanupComponentOfAQueryReleasesTheEntities) {
    EntityManager em;
    std::vector<Entity> held;
    for (int i = 0; i < 3; ++i) {
        const Entity e = em.CreateEntity<Pos>();
        em.AddComponent(e, Ticket{i});
        em.DestroyEntity(e);
        held.push_back(e);
    }
    // Holds the same clean-up component but was never destroyed, so losing the Ticket must leave
    // it in place, even though it then has no component at all.
    const Entity alive = em.CreateEntity();
    em.AddComponent(alive, Ticket{9});
    ecs::EntityCommandBuffer ecb;
    // Covers four entities in one command: three destroyed ones that only their Ticket holds back,
    // and the live one. Only the former may be released.
    ecb.RemoveComponentForQuery<Ticket>(em.CreateEntityQuery(QueryDesc().All<Ticket>()));
    ecb.Playback(em);
    for (Entity e : held)
        EXPECT_FALSE(em.Exists(e));
    EXPECT_TRUE(em.Exists(alive));
    EXPECT_EQ(em.EntityCount(), 1u);
    // The released indices are handed out again, the last released first.
    EXPECT_EQ(em.CreateEntity().Index, held.back().Index);
}

}  // namespace lotmerge::ecspackedtest
