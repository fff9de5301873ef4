/*
 * Steps ParticleSystem components by hand with Simulate and checks when particles leave, how they
 * move and change, and when a system stops. Make gives each system a plain setup with fixed
 * lifetime and speed and no gravity, so expected values can be worked out on paper. Tests then
 * change single settings before the first step, which is when the burst leaves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::particles {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Reseeds the effects generator on each call, so two systems made and stepped alike give the
    // same burst. The scene owns the object and its component; callers only hold a reference.
    ParticleSystem& Make(glm::vec3 at = glm::vec3(0.0f)) {
        SeedEffects(5);
        auto& object = scene.CreateObject("fx");
        object.GetTransform().SetPosition(at);
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.burstCount = 10;
        // Equal ends leave no spread in the random range, so each particle lives exactly 1 s.
        ps.lifetime = {1.0f, 1.0f};
        ps.speed = {2.0f, 2.0f};
        ps.gravity = glm::vec3(0.0f);
        return ps;
    }
    void Run(ParticleSystem& ps, float seconds, float dt = 0.01f) {
        // Adding 0.5 rounds to the nearest step count; a quotient such as 49.9999 would otherwise
        // lose a step.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
            ps.Simulate(dt);
    }
    scene::Scene scene;
};

TEST_F(ParticleSystemTest, ABurstLeavesAtTheFirstStepFromWhereTheObjectIsThen) {
    ParticleSystem& ps = Make();
    EXPECT_EQ(ps.ParticleCount(), 0) << "enabled: playing, but nothing has left yet";
    EXPECT_TRUE(ps.IsAlive());
    ps.GetTransform().SetPosition({5, 0, 0});
    // At 2 m/s one step covers 0.02 m, well within the 0.05 allowed below.
    ps.Simulate(0.01f);
    ASSERT_EQ(ps.ParticleCount(), 10);
    for (const Particle& p : ps.Particles())
        EXPECT_LT(glm::distance(p.position, glm::vec3(5, 0, 0)), 0.05f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndTheSystemWithThem) {
    ParticleSystem& ps = Make();
    ps.duration = 0.2f;
    Run(ps, 0.5f);
    EXPECT_EQ(ps.ParticleCount(), 10);
    EXPECT_FALSE(ps.IsPlaying()) << "the cycle ended";
    EXPECT_TRUE(ps.IsAlive()) << "its particles still fly";
    // The total is now 1.1 s, past the 1 s life of a burst that left at the first step.
    Run(ps, 0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyWithinTheConeAndFallUnderGravity) {
    for (float spread : {0.0f, 30.0f, 180.0f}) {
        ParticleSystem& ps = Make();
        ps.spreadDegrees = spread;
        ps.burstCount = 200;
        ps.maxParticles = 200;
        ps.Simulate(0.001f);
        // The spread is measured from straight up: 30 degrees demands dir.y of at least 0.866,
        // while 180 gives -1 and allows any direction.
        const float cosMax = std::cos(glm::radians(spread));
        bool below = false;
        for (const Particle& p : ps.Particles()) {
            const glm::vec3 dir = glm::normalize(p.velocity);
            EXPECT_GE(dir.y, cosMax - 1e-4f) << "spread " << spread;
            EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
            below = below || dir.y < 0.0f;
        }
        EXPECT_EQ(below, spread > 90.0f) << "spread " << spread;
    }
    ParticleSystem& falling = Make();
    falling.spreadDegrees = 0.0f;
    falling.gravity = {0, -10, 0};
    // The expected height is 1.0 - 1.25 = -0.25 m; the tolerance leaves room for the error of 0.01
    // s steps.
    Run(falling, 0.5f);
    // Up at 2 m/s against 10 m/s²: the top is at 0.2 s, and after 0.5 s it is below its start.
    for (const Particle& p : falling.Particles())
        EXPECT_NEAR(p.position.y, 2.0f * 0.5f - 0.5f * 10.0f * 0.25f, 0.05f);
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverLife) {
    ParticleSystem& ps = Make();
    ps.size = {2.0f, 2.0f};
    ps.endSize = 0.5f;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.Simulate(0.001f);
    Run(ps, 0.5f, 0.001f);
    const Particle& p = ps.Particles().front();
    EXPECT_NEAR(p.age, 0.5f, 1e-3f);
    // endSize is a factor on the starting size: halfway it is 0.75, and 2 * 0.75 = 1.5. As an
    // absolute size it would give 1.25.
    EXPECT_NEAR(ps.SizeOf(p), 1.5f, 1e-2f);
    EXPECT_NEAR(ps.ColourOf(p).r, 0.5f, 1e-2f);
    EXPECT_NEAR(ps.ColourOf(p).b, 0.5f, 1e-2f);
    EXPECT_NEAR(ps.ColourOf(p).a, 0.5f, 1e-2f);
}

TEST_F(ParticleSystemTest, EmissionRespectsItsSwitchItsRateAndItsCap) {
    ParticleSystem& off = Make();
    off.emissionEnabled = false;
    off.rateOverTime = 50.0f;
    Run(off, 0.5f);
    // The switch holds back the burst of 10 as well as the steady rate.
    EXPECT_EQ(off.ParticleCount(), 0);

    ParticleSystem& steady = Make();
    steady.burstCount = 0;
    steady.rateOverTime = 40.0f;
    steady.duration = 0.5f;
    // Long enough that none dies before the count.
    steady.lifetime = {5.0f, 5.0f};
    Run(steady, 1.0f);
    EXPECT_NEAR(steady.ParticleCount(), 20, 1) << "40 a second for the half-second cycle";

    ParticleSystem& capped = Make();
    capped.maxParticles = 4;
    capped.Simulate(0.01f);
    // The burst has already filled all 4 places, so an explicit Emit adds nothing either.
    capped.Emit(10);
    EXPECT_EQ(capped.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, EffectsDrawFromTheirOwnGeneratorOnly) {
    random::Seed(9);
    // A separate generator with the same seed foretells the global one's first draw; one draw
    // taken by the effect would shift it.
    const std::uint64_t next = random::Generator(9).NextU64();
    ParticleSystem& ps = Make();
    ps.Simulate(0.01f);
    ASSERT_EQ(ps.ParticleCount(), 10);
    EXPECT_EQ(random::Global().NextU64(), next) << "the game's own draws are untouched";

    // Seeded alike, the same burst flies alike.
    ParticleSystem& again = Make();
    again.Simulate(0.01f);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(again.Particles()[i].velocity, ps.Particles()[i].velocity);
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycle) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.duration = 0.25f;
    ps.lifetime = {5.0f, 5.0f};
    ps.maxParticles = 1000;
    // Cycles end at 0.25, 0.5, 0.75 and 1.0 s. The extra 0.05 s keeps rounding from missing the
    // last, and the 5 s life keeps all 5 * 10 particles countable.
    Run(ps, 1.05f);
    EXPECT_EQ(ps.ParticleCount(), 50) << "the first burst and one at each of four cycle ends";
    EXPECT_TRUE(ps.IsPlaying());
}

}  // namespace
}  // namespace lotmerge::particles
