/*
 * Checks the stepping arithmetic of TweenExt and the shapes and parsing of TweenCurve. DoOperation
 * picks a formula by TweenType and is overloaded for floats and vectors, but the overloads do not
 * handle the same types, and an unhandled one throws NotImplementedError. Curves are tested
 * directly first, then read from template text through a small component, where bad input has to
 * surface as a TemplateError that names the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "TweenTestSupport.h"
#include "platform/scene/TemplateError.h"
#include "support/tweeners/TweenCurve.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::tweentest {
namespace {

using Tweening::NotImplementedError;
using Tweening::TweenCurve;
using Tweening::TweenExt;
using Tweening::TweenType;

TEST(TweenExt, BackEaseInOutBacksUpFirstAndLandsOnTheEnd) {
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 10, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 10, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 10, 2.0f), 10.0f) << "t is capped at 1";
    // The curve dips below the start value before it rises, and later passes the end value before
    // settling on it.
    EXPECT_LT(TweenExt::BackEaseInOut(0, 10, 0.25f), 0.0f);
    EXPECT_GT(TweenExt::BackEaseInOut(0, 10, 0.8f), 10.0f) << "overshoots on the way in";
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 10, 0.0f), 0.0f);
}

TEST(TweenExt, OperationsStepOrInterpolateAndLandExactlyOnTheGoal) {
    struct Case {
        TweenType type;
        // What `time` means depends on the type: for MoveTowards it is the largest step allowed,
        // for Lerp the fraction of the way.
        float current, target, time, expected;
    };
    const Case cases[] = {
        {TweenType::MoveTowards, 0, 1, 0.25f, 0.25f},
        {TweenType::MoveTowards, 1, 0, 0.25f, 0.75f},
        {TweenType::MoveTowards, 0.9f, 1, 0.25f, 1.0f},  // never past the goal
        {TweenType::Lerp, 0, 10, 0.3f, 3.0f},
        {TweenType::Lerp, 0, 10, -1.0f, 0.0f},      // clamped
        {TweenType::Lerp, 0.1f, 0.3f, 1.0f, 0.3f},  // exactly the goal, not a rounding off it
        {TweenType::Lerp, 0.1f, 0.3f, 5.0f, 0.3f},
        {TweenType::InOutBack, 0, 10, 0.5f, 5.0f},
    };
    // Compared with EXPECT_EQ and not a tolerance, because landing exactly on the goal is the
    // point. 0.9 plus a step of 0.25 would be 1.15 and must give 1. Lerp from 0.1 to 0.3 at time 1
    // must return 0.3 itself, where computing start plus difference could be off in the last
    // digit.
    for (const Case& c : cases)
        EXPECT_EQ(TweenExt::DoOperation(c.type, c.current, c.target, c.time), c.expected)
            << static_cast<int>(c.type) << " " << c.current << "->" << c.target << " @" << c.time;

    // The distance to (3, 4, 0) is 5, so a step of 1 covers a fifth of it: (0.6, 0.8, 0).
    EXPECT_EQ(TweenExt::DoOperation(TweenType::MoveTowards, glm::vec3(0), glm::vec3(3, 4, 0), 1.0f),
              glm::vec3(0.6f, 0.8f, 0))
        << "by vector distance";
    // Each channel moves by up to 0.5 by itself: the first stops at 0.5, while the second has just
    // 0.1 to go and arrives.
    EXPECT_EQ(
        TweenExt::DoOperation(TweenType::MoveTowards, glm::vec4(0), glm::vec4(1, 0.1f, 0, 1), 0.5f),
        glm::vec4(0.5f, 0.1f, 0, 0.5f))
        << "colours step per channel";
    // Negative components become 0 and positive ones stay as they are, above 1 too.
    EXPECT_EQ(TweenExt::ClampToPositive({-1, 2, -0.5f}), glm::vec3(0, 2, 0));
}

TEST(TweenExt, TypesAnOperationDoesNotHandleThrowNotImplemented) {
    EXPECT_THROW(TweenExt::DoOperation(TweenType::CustomCurve, 0.0f, 1.0f, 0.5f),
                 NotImplementedError);
    EXPECT_THROW(TweenExt::DoOperation(TweenType::CustomCurve, glm::vec2(0), glm::vec2(1), 0.5f),
                 NotImplementedError);
    EXPECT_THROW(TweenExt::DoOperation(TweenType::CustomCurve, glm::vec3(0), glm::vec3(1), 0.5f),
                 NotImplementedError);
    // The vec4 overload rejects InOutBack, although the vec3 one accepts it.
    EXPECT_THROW(TweenExt::DoOperation(TweenType::InOutBack, glm::vec4(0), glm::vec4(1), 0.5f),
                 NotImplementedError);
    EXPECT_NO_THROW(TweenExt::DoOperation(TweenType::InOutBack, glm::vec3(0), glm::vec3(1), 0.5f));
}

TEST(TweenCurve, EvaluatesAuthoredShapesAndHoldsItsEnds) {
    const TweenCurve linear = TweenCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(linear(0.25f), 0.25f);
    // Outside its keys a curve holds the nearest end value instead of extending the line.
    EXPECT_FLOAT_EQ(linear(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear(7.0f), 1.0f);
    const TweenCurve ease = TweenCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease(0.5f), 0.5f);
    EXPECT_LT(ease(0.1f), 0.1f) << "starts slow";
    // Both keys share the time 1, so the segment has no length and a slope over it would divide by
    // zero.
    const TweenCurve flat = TweenCurve::Linear(1, 1, 1, 1);
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
        EXPECT_FLOAT_EQ(flat(t), 1.0f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(TweenCurve()(0.5f), 0.0f);
}

// Reads a curve field through a throwaway component.
class CurveHolder : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override { f.Read("curve", curve); }
    TweenCurve curve;
};

TEST(TweenCurve, ReadsFromTemplatesAndReportsBadKeys) {
    // A registry of its own makes CurveHolder known to this scene alone.
    scene::ComponentRegistry registry;
    registry.Register<CurveHolder>("CurveHolder");
    scene::Scene scene(registry);
    // The curve text is spliced in as raw JSON, so a caller passes a string value with its quotes.
    // The scene owns the object, so the reference outlives the template, which ends with the
    // lambda.
    auto make = [&](const std::string& curve) -> scene::SceneObject& {
        auto t = scene::Template::FromText(
            R"({"name": "C", "components": [{"type": "CurveHolder", "fields": {"curve": )" + curve +
                "}}]}",
            "Curve");
        return scene.Instantiate(*t);
    };
    // [time, value] keys make a piecewise linear curve.
    const TweenCurve& zigzag = make("[[0, 0], [1, 2], [2, 0]]").GetComponent<CurveHolder>()->curve;
    // Halfway up from 0 to 2, and on the next line halfway down again.
    EXPECT_FLOAT_EQ(zigzag(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(zigzag(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(make("\"easeInOut\"").GetComponent<CurveHolder>()->curve(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(make("[[0, 0, 0, 0], [1, 1, 0, 0]]").GetComponent<CurveHolder>()->curve(0.5f),
                    0.5f);
    // In turn: a key without a value, times that run backwards, an unknown shape name, no keys,
    // and a value that is not a number.
    for (const char* bad : {"[[0]]", "[[1, 0], [0, 1]]", "\"wobbly\"", "[]", "[[0, \"x\"]]"}) {
        try {
            make(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const scene::TemplateError& e) {
            // The closing quote is left out of the search text, so the message may add something
            // after the field name.
            EXPECT_NE(std::string(e.what()).find("field 'curve"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace lotmerge::tweentest
