/*
 * Checks the small data types the game's components are built from, and the catalogue that
 * registers them by name. The merge rule, the forward vector and the destination conversions
 * depend only on an object's own fields and arguments, so they are tested directly on values,
 * mostly through tables of named cases. The catalogue tests use the process-wide type registry
 * and, for the life of a destroyed entity, an entity manager of their own without a world.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

#include "frame/ComponentCatalogue.h"
#include "frame/Components.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Pool.h"  // MakePoolFor, used by RegisterComponent
#include "platform/ecs/TypeRegistry.h"

namespace lotmerge::frametest {

using HybridTransformations::Rotation;
using Merging::MergeData;

namespace {

// Compares axis by axis with a small tolerance, because rotations by float angles leave tiny
// residues where the exact answer is 0 or 1. The label tells which table row failed.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

}  // namespace

// The flag is set by the constructor that takes ids, not by the default one. A default object must
// also report no next tier, so that it cannot pass for something that can be merged.
TEST(MergeDataTest, ConstructionInitialisesAndDefaultDoesNot) {
    const MergeData built(12, MergeData::NoTier);
    EXPECT_TRUE(built.IsInitialized);
    EXPECT_EQ(built.DataId, 12);
    EXPECT_FALSE(built.HasNextTier());
    EXPECT_TRUE(MergeData(12, 13).HasNextTier());

    const MergeData unset;
    EXPECT_FALSE(unset.IsInitialized);
    EXPECT_FALSE(unset.HasNextTier());
}

// The table pins a one-sided rule: this side must be initialised and have a next tier, and the ids
// must be equal. The partner's flag and next tier are not consulted, so swapping the two sides can
// change the answer.
TEST(MergeDataTest, CanMergeWith) {
    // Assigning the fields directly leaves IsInitialized false although the ids match {5, 6}, so
    // the flag alone decides the cases that use it.
    MergeData unsetSameId;
    unsetSameId.DataId = 5;
    unsetSameId.NextTierDataId = 6;
    struct Case {
        const char* name;
        MergeData self;
        MergeData other;
        bool expected;
    };
    const Case cases[] = {
        {"equal tiers with a next tier", {5, 6}, {5, 6}, true},
        {"top tier with equal ids", {9, MergeData::NoTier}, {9, MergeData::NoTier}, false},
        {"different ids", {5, 6}, {6, 7}, false},
        {"initialised accepts unset partner", {5, 6}, unsetSameId, true},
        {"unset self refuses", unsetSameId, {5, 6}, false},
        // Only this side's next tier counts.
        {"partner at top tier", {5, 6}, {5, MergeData::NoTier}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.self.CanMergeWith(c.other), c.expected) << c.name;
}

// Fixes the sign convention: a positive quarter turn about y takes forward from +z to +x, and one
// about x takes it to -y. For the turn about y, w and y are both about 0.7071, so x = 2 * w * y =
// 1 and z = 1 - 2 * y * y = 0.
TEST(RotationTest, AsForwardRotatesTheUnitZ) {
    const float half = glm::half_pi<float>();
    struct Case {
        const char* name;
        glm::quat q;
        glm::vec3 expected;
    };
    // The glm::quat constructor takes w first, so (1, 0, 0, 0) is the identity.
    const Case cases[] = {
        {"identity", glm::quat(1, 0, 0, 0), {0, 0, 1}},
        {"90 about y", glm::angleAxis(half, glm::vec3(0, 1, 0)), {1, 0, 0}},
        {"-90 about y", glm::angleAxis(-half, glm::vec3(0, 1, 0)), {-1, 0, 0}},
        {"180 about y", glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)), {0, 0, -1}},
        {"90 about x", glm::angleAxis(half, glm::vec3(1, 0, 0)), {0, -1, 0}},
        {"about z keeps forward", glm::angleAxis(1.1f, glm::vec3(0, 0, 1)), {0, 0, 1}},
    };
    for (const auto& c : cases)
        ExpectNear(Rotation{c.q}.AsForward(), c.expected, c.name);

    // A rotation about a skew axis agrees with the library's quaternion-vector product.
    const glm::quat skew = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, -3)));
    // The rows above turn about main axes, where many terms vanish. A skew axis makes all the
    // components count, so a wrong sign or a swapped term shows.
    ExpectNear(Rotation{skew}.AsForward(), skew * glm::vec3(0, 0, 1), "skew axis");
    // The default rotation is the identity.
    ExpectNear(Rotation{}.AsForward(), {0, 0, 1}, "default");
}

// The tolerance is already squared when it is stored and must pass through unchanged: 0.25 stands
// for a distance of 0.5 and 2.25 for 1.5. Squaring again would turn 0.25 into 0.0625.
TEST(DestinationsTest, ReturnPointsKeepPointAndSquaredTolerance) {
    const Cars::GameOverReturnPoint gameOver{{1, 2, 3}, 0.25f};
    EXPECT_EQ(gameOver.AsMoveToPoint().Value, glm::vec3(1, 2, 3));
    const AI::PathDestination d = gameOver.ToPathDestination();
    EXPECT_EQ(d.Destination, glm::vec3(1, 2, 3));
    EXPECT_EQ(d.ToleranceSqr, 0.25f);

    const Movement::MoveToOnDelayComplete onDelay{{-4, 0, 8}, 2.25f};
    const AI::PathDestination p = onDelay.AsPathDestination();
    EXPECT_EQ(p.Destination, glm::vec3(-4, 0, 8));
    EXPECT_EQ(p.ToleranceSqr, 2.25f);
}

TEST(ComponentCatalogueTest, RegistersTypesUnderTheirStableNames) {
    RegisterAllComponents();
    // Taken after the first call, not assumed to start from zero, since the registry is shared by
    // the whole process.
    const std::size_t count = ecs::TypeRegistry::Count();
    RegisterAllComponents();  // idempotent: the lookup may be initialised more than once
    EXPECT_EQ(ecs::TypeRegistry::Count(), count);

    // Content files and archetype caches name types by these hashes.
    struct Case {
        std::string_view name;
        ecs::ComponentKind kind;
        bool cleanup;
    };
    const Case cases[] = {
        {"Merging.DataId", ecs::ComponentKind::Value, false},
        {"Merging.MergeData", ecs::ComponentKind::Value, false},
        {"GM.GameRunning", ecs::ComponentKind::Tag, false},
        {"Spawning.CarLineReference", ecs::ComponentKind::Value, true},
        {"AI.PathDestinationReached_Tag", ecs::ComponentKind::Tag, false},
        {"Movement.MoveToOnDelayComplete", ecs::ComponentKind::Value, false},
        {"HybridTransformations.Position", ecs::ComponentKind::Value, false},
        {"HybridTransformations.DontSyncOneFrame", ecs::ComponentKind::Tag, false},
    };
    for (const auto& c : cases) {
        const ecs::ComponentTypeInfo* info =
            ecs::TypeRegistry::FindByStableHash(ecs::StableHash(c.name));
        // Stops the test at an unknown name, because the next lines dereference the pointer.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->Name, c.name);
        EXPECT_EQ(info->Kind, c.kind) << c.name;
        EXPECT_EQ(info->IsCleanup, c.cleanup) << c.name;
    }
    // Pins the size of the type, so a change to its layout is noticed here.
    EXPECT_EQ(ecs::TypeRegistry::Get(ecs::TypeId<Merging::DataId>()).Size, 132u);
}

// Destroying an entity that has a cleanup component removes its ordinary components and tags but
// keeps the entity, so the link to its line can still be read. Removing that last component is
// what finally ends the entity.
TEST(ComponentCatalogueTest, CarLineReferenceOutlivesTheCarUntilRemoved) {
    ecs::EntityManager em;
    const ecs::Entity line = em.CreateEntity<Spawning::QuantityPerLine>();
    const ecs::Entity car =
        em.CreateEntity<Movement::MoveSpeed, Spawning::CarLineReference, GM::Active>();
    em.SetComponent(car, Spawning::CarLineReference{line});

    em.DestroyEntity(car);
    ASSERT_TRUE(em.Exists(car));
    EXPECT_FALSE(em.HasComponent<Movement::MoveSpeed>(car));
    EXPECT_FALSE(em.HasComponent<GM::Active>(car));
    EXPECT_EQ(em.GetComponent<Spawning::CarLineReference>(car).Value, line);

    em.RemoveComponent<Spawning::CarLineReference>(car);
    EXPECT_FALSE(em.Exists(car));
}

}  // namespace lotmerge::frametest
