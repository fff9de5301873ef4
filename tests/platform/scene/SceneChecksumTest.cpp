/*
 * Checks that scenes built alike get equal checksums and that a single change to a transform,
 * name, active flag, parent or object set gives a different one.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneChecksum.h"

namespace lotmerge::scene {
namespace {

// A lot with a car under it, and a marker beside.
struct Lot {
    Scene scene;
    SceneObject* lot;
    SceneObject* car;
    SceneObject* marker;
    Lot() {
        lot = &scene.CreateObject("lot");
        car = &scene.CreateObject("car", lot);
        marker = &scene.CreateObject("marker");
        car->GetTransform().SetLocalPosition({1, 0, 2});
    }
};

TEST(SceneChecksum, EqualScenesAgreeAndEveryKindOfChangeShows) {
    Lot base;
    const SceneChecksum before = ChecksumOf(base.scene);
    EXPECT_EQ(before.Objects, 3u);
    // Built separately, so its objects have other addresses. Equal sums show that the checksum
    // depends on content and not on pointers.
    Lot same;
    EXPECT_EQ(ChecksumOf(same.scene), before);

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(Lot&);
    };
    const Case cases[] = {
        {"a moved object",
         [](Lot& l) {
             l.car->GetTransform().SetLocalPosition({1, 0, 2.5f});
         }},
        {"a turned object",
         [](Lot& l) {
             l.marker->GetTransform().SetLocalEulerAngles({0, 0, 90});
         }},
        {"a scaled object",
         [](Lot& l) {
             l.lot->GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"a renamed object", [](Lot& l) { l.marker->SetName("flag"); }},
        {"a switched-off object", [](Lot& l) { l.marker->SetActive(false); }},
        {"an object moved to another parent", [](Lot& l) { l.marker->SetParent(l.lot); }},
        {"a new object", [](Lot& l) { l.scene.CreateObject("extra"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Lot for each case keeps changes from adding up. Except for the new object, the
        // cases still hold three objects, so the count alone could not reveal them.
        Lot lot;
        c.change(lot);
        EXPECT_NE(ChecksumOf(lot.scene), before);
    }
}

}  // namespace
}  // namespace lotmerge::scene
