/*
 * Checks transforms by comparing a three-level hierarchy with the same chain multiplied out by
 * hand in glm. Pose holds the inputs of a case; Apply feeds them to a Transform as local values
 * and Matrix turns the same numbers into an independent expected matrix, so both sides share only
 * FromEulerDegrees. The later tests cover reparenting, a parent with zero scale, the Euler
 * conversion itself and the two rotation spaces. Where the conversion order matters, results are
 * compared with hand-worked axis directions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/EulerAngles.h"
#include "platform/scene/Scene.h"

namespace lotmerge::scene {
namespace {

// An absolute tolerance. On a component it means 0.0001 units; on the quaternion dot product,
// which is the cosine of half the angle between two turns, it lets through a difference of up to
// about 1.6 degrees.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(glm::quat a, glm::quat b, const char* what) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, kEps) << what;
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

// Builds translation * rotation * scale, so a point is scaled first, then turned, then moved.
// Changing the order would change the expected values of the cases that combine rotation or scale
// with an offset.
glm::mat4 Matrix(const Pose& p) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
    m *= glm::mat4_cast(FromEulerDegrees(p.euler));
    return glm::scale(m, p.scale);
}

void Apply(Transform& t, const Pose& p) {
    t.SetLocalPosition(p.position);
    t.SetLocalRotation(FromEulerDegrees(p.euler));
    t.SetLocalScale(p.scale);
}

TEST(Transform, WorldValuesFollowTheChainOfParentsAndRoundTrip) {
    struct Case {
        const char* what;
        Pose parent, child, grandchild;
    };
    // Worked through for "rotated parent": y 90 turns +z to +x, so the child's (0, 0, 2) lands at
    // (7, 0, 0). It also turns +x to -z, so the grandchild's (1, 0, 0) ends at (7, 0, -1). The
    // last case turns a child under unequal scales, which shears its axes.
    const Case cases[] = {
        {"translation only",
         {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
         {{0, 1, 0}, {0, 0, 0}, {1, 1, 1}},
         {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}}},
        {"rotated parent",
         {{5, 0, 0}, {0, 90, 0}, {1, 1, 1}},
         {{0, 0, 2}, {0, 0, 0}, {1, 1, 1}},
         {{1, 0, 0}, {30, 0, 0}, {1, 1, 1}}},
        {"uniform scale and rotation",
         {{0, 1, 0}, {0, 0, 45}, {2, 2, 2}},
         {{1, 0, 0}, {10, 20, 30}, {0.5f, 0.5f, 0.5f}},
         {{0, 3, 0}, {0, 0, 0}, {1, 1, 1}}},
        {"non-uniform scale under rotation",
         {{-2, 0, 4}, {0, 30, 0}, {1, 3, 0.5f}},
         {{1, 1, 1}, {45, 0, 0}, {2, 1, 1}},
         {{0.5f, -1, 2}, {0, 0, 60}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        SceneObject& p = scene.CreateObject("P");
        SceneObject& ch = scene.CreateObject("C", &p);
        SceneObject& g = scene.CreateObject("G", &ch);
        Apply(p.GetTransform(), c.parent);
        Apply(ch.GetTransform(), c.child);
        Apply(g.GetTransform(), c.grandchild);
        Transform& gt = g.GetTransform();

        const glm::mat4 world = Matrix(c.parent) * Matrix(c.child) * Matrix(c.grandchild);
        ExpectNear(gt.Position(), glm::vec3(world[3]), c.what);
        // The expected rotation is the product of the three turns alone, parent first. It is not
        // taken from the matrix, because under a sheared basis the columns no longer form a pure
        // rotation.
        const glm::quat expectedRotation = FromEulerDegrees(c.parent.euler) *
                                           FromEulerDegrees(c.child.euler) *
                                           FromEulerDegrees(c.grandchild.euler);
        ExpectSameRotation(gt.Rotation(), expectedRotation, c.what);
        const glm::vec3 local{0.3f, -0.7f, 1.1f};
        ExpectNear(gt.TransformPoint(local), glm::vec3(world * glm::vec4(local, 1.0f)), c.what);
        // The way back divides by scale, which works here because no case has a zero scale; that
        // situation has its own test below.
        ExpectNear(gt.InverseTransformPoint(gt.TransformPoint(local)), local, c.what);
        ExpectNear(glm::vec3(gt.LocalToWorldMatrix()[3]), glm::vec3(world[3]), c.what);

        // World setters compute the locals that give back the world values asked for.
        const glm::vec3 target{7, -3, 2};
        const glm::quat targetRotation = FromEulerDegrees({15, 200, -40});
        // From here on the grandchild's locals differ from the case table, so the matrix computed
        // above no longer describes it.
        gt.SetPositionAndRotation(target, targetRotation);
        ExpectNear(gt.Position(), target, c.what);
        ExpectSameRotation(gt.Rotation(), targetRotation, c.what);
        ExpectNear(gt.Forward(), targetRotation * glm::vec3(0, 0, 1), c.what);

        // Moving the parent moves the child along.
        const glm::vec3 before = gt.Position();
        p.GetTransform().SetPosition(p.GetTransform().Position() + glm::vec3(0, 10, 0));
        // The parent's shift is given in world space, so its own scale and turn must not alter it:
        // the grandchild goes from (7, -3, 2) to (7, 7, 2), two levels down.
        ExpectNear(gt.Position(), before + glm::vec3(0, 10, 0), c.what);
    }
}

TEST(Transform, ReparentingKeepsWorldOrLocalValuesAsAsked) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("P");
    Apply(parent.GetTransform(), {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}});
    SceneObject& o = scene.CreateObject("O");
    Apply(o.GetTransform(), {{4, 0, 0}, {0, 0, 30}, {1, 1, 1}});
    const glm::vec3 worldPos = o.GetTransform().Position();
    const glm::quat worldRot = o.GetTransform().Rotation();

    // Keeping the world pose means new locals. The offset from the parent is (3, -2, -3); undoing
    // the y 90 turn gives (3, -2, 3) and halving for the scale gives (1.5, -1, 1.5). The local
    // scale has to become 0.5 for the world scale to stay 1.
    o.SetParent(&parent, true);
    ExpectNear(o.GetTransform().Position(), worldPos, "world stays");
    ExpectSameRotation(o.GetTransform().Rotation(), worldRot, "world stays");
    ExpectNear(o.GetTransform().LossyScale(), {1, 1, 1}, "world stays");

    const glm::vec3 local = o.GetTransform().LocalPosition();
    // With false the locals are kept instead, so the object jumps from (4, 0, 0) to its former
    // local position.
    o.SetParent(nullptr, false);
    ExpectNear(o.GetTransform().Position(), local, "local stays");
}

TEST(Transform, ZeroScaleParentGivesFiniteLocals) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("P");
    parent.GetTransform().SetLocalScale({0, 1, 1});
    SceneObject& o = scene.CreateObject("O", &parent);
    // No local x can reach world x 3 through a scale of 0, and a plain division would give
    // infinity. The axes with scale 1 must still be solved normally.
    o.GetTransform().SetPosition({3, 4, 5});
    const glm::vec3 local = o.GetTransform().LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    EXPECT_FLOAT_EQ(local.y, 4.0f);
}

TEST(Transform, EulerAnglesRoundTripAndTurnZThenXThenY) {
    const glm::vec3 angles[] = {{0, 0, 0},     {10, 20, 30}, {0, 0, 270}, {350, 10, 5},
                                {45, 180, 90}, {89, 45, 0},  {0, 359, 0}, {30, 0, 330}};
    for (const glm::vec3& a : angles) {
        const glm::quat q = FromEulerDegrees(a);
        // Rotations are compared rather than angles, since different triples can describe one
        // turn.
        ExpectSameRotation(FromEulerDegrees(ToEulerDegrees(q)), q, "round trip");
        const glm::vec3 back = ToEulerDegrees(q);
        for (int i = 0; i < 3; ++i) {
            // The angles read back are in [0, 360), so a turn of -10 degrees reads as 350 and a
            // full turn as 0.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Straight down is a turn with no unique reading; it must still come back the same.
    const glm::quat down = FromEulerDegrees({90, 30, 0});
    ExpectSameRotation(FromEulerDegrees(ToEulerDegrees(down)), down, "gimbal");

    // z first, then x, then y, about the fixed axes: (90, 90, 0) takes +z to -x... step by
    // step: x 90 turns +z to -y; y 90 keeps -y. And +x: x keeps it, y 90 turns it to -z.
    const glm::quat q = FromEulerDegrees({90, 90, 0});
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0}, "order");
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1}, "order");
    // z before x: (90, 0, 90) takes +x to +y (z), then x 90 turns +y to +z.
    ExpectNear(FromEulerDegrees({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1}, "order");
}

TEST(Transform, RotateTurnsAboutOwnOrWorldAxes) {
    Scene scene;
    Transform& t = scene.CreateObject("O").GetTransform();
    t.SetRotation(FromEulerDegrees({0, 90, 0}));  // facing +x
    t.Rotate({90, 0, 0}, Space::Self);            // pitch about its own x (world -z)
    ExpectNear(t.Forward(), {0, -1, 0}, "self");
    // Starts again from the same facing, because the first Rotate changed it. Only the space
    // differs between the two halves.
    t.SetRotation(FromEulerDegrees({0, 90, 0}));
    t.Rotate({90, 0, 0}, Space::World);  // about world x: +x forward is unaffected
    ExpectNear(t.Forward(), {1, 0, 0}, "world");
}

}  // namespace
}  // namespace lotmerge::scene
