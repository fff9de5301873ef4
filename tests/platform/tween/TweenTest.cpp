/*
 * Drives tweens by stepping Tweens::Update by hand, so results depend on the simulated time and
 * not on a real clock. A tween made with To reads and writes its value through two lambdas and is
 * advanced by the shared Tweens registry until it completes, is killed or loses its target.
 * Sequences take tweens over and place them on one timeline. Since the registry outlives a single
 * test, the fixture empties it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace lotmerge::tween {
namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::KillAll(); }
    // The lambdas hold references to locals of the test body. A tween left running, such as the
    // endless one in the loop test, must be gone before another test calls Update.
    void TearDown() override { Tweens::KillAll(); }
    void Run(float seconds, float step = 0.01f) {
        // The 1e-6 slack absorbs rounding in the accumulated t, which could otherwise add a step
        // too many: Run(0.2f) is meant to be 20 steps of 0.01.
        for (float t = 0.0f; t < seconds - 1e-6f; t += step)
            Tweens::Update(step);
    }
};

TEST_F(TweenTest, EasingsStartAtZeroEndAtOneAndBackOvershoots) {
    // Relies on the enum running without gaps from 0 to InOutBack; an easing added after InOutBack
    // would not be covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // passes the end, then settles
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_EQ(EaseFromName("InOutBack"), Ease::InOutBack);
    // Names are matched with their case; an unknown name gives nullopt and not a default easing.
    EXPECT_EQ(EaseFromName("inoutback"), std::nullopt);
}

TEST_F(TweenTest, AValueTweenReadsItsStartWhenItStartsAndCompletesOnce) {
    float value = 2.0f;
    int completed = 0;
    auto t = To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f);
    t->SetDelay(0.2f).OnComplete([&] { ++completed; });
    value = 4.0f;  // changed before the tween starts: the tween starts from here
    Run(0.2f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Run(0.25f);
    // Half of the 0.5 s has passed, so the value is halfway from 4 to 10. Had the start been read
    // at creation, it would be near 6.
    EXPECT_NEAR(value, 7.0f, 0.2f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SequencesAppendJoinWaitAndCallBackInTimeOrder) {
    std::vector<std::string> log;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    auto seq = MakeSequence();
    seq->Append(To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.2f));
    // Join hands back the joined tween and not the sequence, so this callback belongs to b and
    // fires at 0.4 s.
    seq->Join(To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.4f)).OnComplete([&] {
        log.push_back("b");
    });
    seq->AppendInterval(0.5f);
    seq->AppendCallback([&] { log.push_back("callback"); });
    seq->Append(To<float>([&] { return c; }, [&](float v) { c = v; }, 1.0f, 0.1f));
    seq->OnComplete([&] { log.push_back("done"); });
    // a and b both start at 0 and the longer ends at 0.4; the interval runs to 0.9, where the
    // callback sits, and c takes the last 0.1.
    EXPECT_NEAR(seq->Duration(), 1.0f, 1e-5f);

    Run(0.2f);
    EXPECT_FLOAT_EQ(a, 1.0f);     // a ran alone for its 0.2 s ...
    EXPECT_NEAR(b, 0.5f, 0.03f);  // ... with b joined to it
    Run(0.4f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FLOAT_EQ(c, 0.0f);  // still in the interval (0.4 .. 0.9)
    Run(0.45f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "callback", "done"}));
    // Nested tweens never ran on their own.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, JoinAfterAnIntervalStartsWithTheInterval) {
    float s = 0.0f;
    auto seq = MakeSequence();
    seq->AppendInterval(0.03f);
    seq->Join(To<float>([&] { return s; }, [&](float v) { s = v; }, 1.0f, 0.2f));
    // The joined tween starts at 0 along with the interval, so the length is the longer of 0.03
    // and 0.2, not their sum 0.23.
    EXPECT_NEAR(seq->Duration(), 0.2f, 1e-5f);
    Run(0.1f);
    // Starting after the interval would give about 0.35 here, outside the tolerance.
    EXPECT_NEAR(s, 0.5f, 0.03f);
}

TEST_F(TweenTest, TweensDieWithTheirTargetAndKillCompletesOnlyWhenAsked) {
    scene::Scene scene;
    scene::SceneObject& button = scene.CreateObject("Button");
    int completed = 0;
    auto grow = ScaleTo(button.GetTransform(), glm::vec3(2.0f), 1.0f);
    grow->OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.5f, 0.02f);
    scene.DestroyImmediate(button);
    Run(1.0f);  // would touch a dead transform if it went on
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(grow->IsActive());

    float v = 0.0f;
    auto stopped = To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    stopped->OnComplete([&] { ++completed; });
    Run(0.3f);
    stopped->Kill();
    Run(1.0f);
    // A plain Kill leaves the value where it was and does not run the completion callback.
    EXPECT_NEAR(v, 0.3f, 0.02f);
    EXPECT_EQ(completed, 0);
    auto finished = To<float>([&] { return v; }, [&](float x) { v = x; }, 5.0f, 1.0f);
    finished->OnComplete([&] { ++completed; });
    Run(0.1f);
    // Kill(true) jumps to the end value first and then counts as completed.
    finished->Kill(true);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsRestartOrComeBackAndPauseHolds) {
    float v = 0.0f;
    auto yoyo = To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
    yoyo->SetLoops(2, LoopType::Yoyo);
    Run(0.75f);
    // 0.75 s is one full pass of 0.5 s and half of the way back.
    EXPECT_NEAR(v, 0.5f, 0.03f);  // on its way back
    yoyo->Pause();
    Run(1.0f);
    EXPECT_NEAR(v, 0.5f, 0.03f);
    yoyo->Play();
    Run(0.3f);
    // The second yoyo pass ends at the start value, so a completed tween here rests at 0 and not
    // at 1.
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_TRUE(yoyo->IsComplete());

    float w = 0.0f;
    auto endless = To<float>([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.5f);
    endless->SetLoops(-1);
    Run(1.25f);
    // Two passes of 0.5 s are done and the third is half through.
    EXPECT_NEAR(w, 0.5f, 0.03f);
    EXPECT_TRUE(endless->IsActive());
}

TEST_F(TweenTest, AZeroDurationTweenJumpsAtItsFirstUpdate) {
    float v = 0.0f;
    // The returned handle is dropped and the tween still runs, so callers need not hold on to it.
    To<float>([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    Tweens::Update(0.016f);
    EXPECT_FLOAT_EQ(v, 3.0f);
}

}  // namespace
}  // namespace lotmerge::tween
