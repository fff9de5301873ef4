/*
 * Builds scene objects from JSON templates and checks the result down to single fields and
 * references. Text goes through Template::FromText or Load, which parse it, and then through
 * Scene::Instantiate, which creates components by their registered type name, fills them through
 * ReadFields and binds references. Only after that does Awake run. The fixture's registry has to
 * know each component type before a template using it is instantiated. Failures arrive as
 * TemplateError and must leave the scene empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::scene {
namespace {

using testing::Journal;
using testing::Recorder;

enum class Drive { Front, Rear, All };

class Wheel : public Component {
public:
    // Read leaves the member alone when the field is absent, so a wheel without fields keeps a
    // radius of 0.3.
    void ReadFields(FieldReader& f) override { f.Read("radius", radius); }
    float radius = 0.3f;
};

// Reads one field of every kind and checks in Awake that its references are bound.
class CarBody : public Component {
public:
    void ReadFields(FieldReader& f) override {
        // The only required field here. A template that leaves out speed is refused, while the
        // other fields keep their defaults.
        f.Require("speed", speed);
        f.Read("gears", gears);
        f.Read("label", label);
        f.Read("tint", tint);
        f.Read("tilt", tilt);
        f.Read("offsets", offsets);
        f.ReadEnum("drive", drive,
                   {{"Front", Drive::Front}, {"Rear", Drive::Rear}, {"All", Drive::All}});
        // References are written as paths relative to the object that holds the component, with
        // "." for that object itself. A path may name an object, its Transform or a component on
        // it.
        f.Read("frontWheel", frontWheel);
        f.Read("wheels", wheels);
        f.Read("mount", mount);
        f.Read("self", self);
        f.Read("nothing", nothing);
    }
    float speed = 0;
    int gears = 0;
    std::string label;
    glm::vec4 tint{0};
    glm::quat tilt{1, 0, 0, 0};
    std::vector<glm::vec3> offsets;
    Drive drive = Drive::Front;
    Ref<Wheel> frontWheel;
    std::vector<Ref<Wheel>> wheels;
    Ref<Transform> mount;
    Ref<SceneObject> self;
    Ref<SceneObject> nothing;
    bool refsBoundAtAwake = false;

protected:
    // Records whether the references were usable at Awake. Checking later could not tell early
    // binding from late binding.
    void Awake() override { refsBoundAtAwake = frontWheel && mount && self && wheels.size() == 2; }
};

class Templates : public ::testing::Test {
protected:
    Templates() {
        registry.Register<CarBody>("CarBody");
        registry.Register<Wheel>("Wheel");
        registry.Register<Recorder>("Recorder");
    }
    ComponentRegistry registry;
};

// A car with a Body and two wheels below it. CarBody sits on the root and refers to objects
// further down, so its paths can be bound only once the children exist. RearWheel is inactive and
// has no fields, which covers the lookup options and the defaults.
const char* kCar = R"({
  "name": "Car",
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "components": [{ "type": "CarBody", "fields": {
      "speed": 12.5, "gears": 5, "label": "sedan", "tint": [1, 0.5, 0.25, 1],
      "tilt": {"x": 0, "y": 0, "z": 0, "w": 1}, "offsets": [[0, 1, 0], [0, 2, 0]],
      "drive": "Rear", "frontWheel": "Body/FrontWheel",
      "wheels": ["Body/FrontWheel", "Body/RearWheel"], "mount": "Body", "self": ".",
      "nothing": null } }],
  "children": [{
    "name": "Body", "scale": [2, 2, 2],
    "children": [
      { "name": "FrontWheel", "position": [0, 0, 1],
        "components": [{ "type": "Wheel", "fields": { "radius": 0.4 } }] },
      { "name": "RearWheel", "position": [0, 0, -1], "active": false, "layer": 8,
        "components": [{ "type": "Wheel" }] }
    ]
  }]
})";

TEST_F(Templates, InstanceCarriesHierarchyTransformsFieldsAndBoundReferences) {
    auto car = Template::FromText(kCar, "Car", "cars/Car.json");
    // The scene takes its component types from the fixture's registry.
    Scene scene(registry);
    SceneObject& root = scene.Instantiate(*car);
    EXPECT_EQ(root.SourceTemplate(), car.get());
    EXPECT_EQ(root.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));

    auto* body = root.GetComponent<CarBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->refsBoundAtAwake);
    EXPECT_FLOAT_EQ(body->speed, 12.5f);
    EXPECT_EQ(body->gears, 5);
    EXPECT_EQ(body->label, "sedan");
    EXPECT_EQ(body->tint, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(body->offsets, (std::vector<glm::vec3>{{0, 1, 0}, {0, 2, 0}}));
    EXPECT_EQ(body->drive, Drive::Rear);
    // The path names an object, but the Ref holds the Wheel found on it.
    EXPECT_EQ(body->frontWheel.Get(), root.Find("Body/FrontWheel")->GetComponent<Wheel>());
    EXPECT_FLOAT_EQ(body->frontWheel->radius, 0.4f);
    ASSERT_EQ(body->wheels.size(), 2u);
    // RearWheel is inactive and still gets bound, so resolving a reference does not depend on the
    // active state.
    EXPECT_EQ(body->wheels[1].Get(), root.Find("Body/RearWheel")->GetComponent<Wheel>());
    EXPECT_EQ(body->mount.Get(), &root.Find("Body")->GetTransform());
    EXPECT_EQ(body->self.Get(), &root);
    // A JSON null is accepted for a reference and leaves it empty.
    EXPECT_FALSE(body->nothing);

    SceneObject* rear = root.Find("Body/RearWheel");
    EXPECT_FALSE(rear->ActiveInHierarchy());
    EXPECT_EQ(rear->Layer(), 8);
    // The front wheel sits at (0,0,1) in a body scaled 2 inside a car turned 90 about y.
    const glm::vec3 front = root.Find("Body/FrontWheel")->GetTransform().Position();
    // Scaling (0,0,1) by 2 gives (0,0,2), the turn takes that to (2,0,0), and adding the car's
    // position (1,2,3) gives (3,2,3).
    EXPECT_NEAR(front.x, 3.0f, 1e-5f);
    EXPECT_NEAR(front.z, 3.0f, 1e-5f);

    // Lookups by path and type, with and without inactive objects.
    EXPECT_EQ(scene.Find("Car/Body/FrontWheel"), root.Find("Body/FrontWheel"));
    EXPECT_EQ(scene.Find("Car/Nope"), nullptr);
    // Inactive objects are skipped unless true is passed, so the count goes from one wheel to two.
    EXPECT_EQ(root.GetComponentsInChildren<Wheel>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Wheel>(true).size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<Wheel>(true).size(), 2u);
    EXPECT_EQ(rear->GetComponentInParent<Wheel>(), nullptr) << "the inactive wheel is passed over";
    EXPECT_EQ(rear->GetComponentInParent<Wheel>(true), rear->GetComponent<Wheel>());
    EXPECT_EQ(rear->GetComponentInParent<CarBody>(), body);
    EXPECT_EQ(root.Find("Body")->GetComponentInParent<CarBody>(), body);
}

TEST_F(Templates, TwoInstancesReferToTheirOwnObjects) {
    auto car = Template::FromText(kCar, "Car");
    Scene scene(registry);
    SceneObject& a = scene.Instantiate(*car);
    // The position passed in replaces the template's own (1,2,3) instead of being added to it.
    SceneObject& b = scene.Instantiate(*car, {10, 0, 0}, FromEulerDegrees({0, 0, 0}));
    EXPECT_EQ(a.GetComponent<CarBody>()->self.Get(), &a);
    EXPECT_EQ(b.GetComponent<CarBody>()->self.Get(), &b);
    EXPECT_EQ(b.GetTransform().Position(), glm::vec3(10, 0, 0));
    // Only the first car's wheel goes. If the instances shared bindings, the second car's
    // reference would read empty as well.
    scene.DestroyImmediate(*a.Find("Body/FrontWheel"));
    EXPECT_FALSE(a.GetComponent<CarBody>()->frontWheel) << "a destroyed target reads empty";
    EXPECT_TRUE(b.GetComponent<CarBody>()->frontWheel);
}

TEST_F(Templates, InstanceUnderAParentWakesOnlyWhenThatParentIsActive) {
    auto t = Template::FromText(
        R"({"name": "Box", "components": [{"type": "Recorder", "fields": {"tag": "Box"}}]})",
        "Box");
    Journal j;
    Scene scene(registry);
    SceneObject& shelf = scene.CreateObject("Shelf");
    // The inactive shelf holds back Awake, which leaves time to attach the journal. Under an
    // active parent the Recorder would wake inside Instantiate and its first entries would be
    // lost.
    shelf.SetActive(false);
    SceneObject& box = scene.Instantiate(*t, &shelf);
    box.GetComponent<Recorder>()->SetJournal(&j);
    EXPECT_EQ(box.Parent(), &shelf);
    shelf.SetActive(true);
    EXPECT_EQ(j, (Journal{"Box.Awake", "Box.OnEnable"}));
}

// Each message has to name the template and, where known, the object path, component index and
// field, so that a mistake can be found in the file.
TEST_F(Templates, BadTemplatesAreReportedWithTemplateAndPlaceAndLeaveTheSceneAlone) {
    struct Case {
        const char* what;
        const char* json;
        // Each fragment must occur somewhere in the message; the wording around them is free.
        std::vector<const char*> fragments;
    };
    // Each CarBody case that tests another field sets speed, otherwise the missing required field
    // would be an error of its own. In the wheels case "." resolves to Car, which carries no
    // Wheel, and the message points at the list entry as wheels[0].
    const Case cases[] = {
        {"not JSON",
         "{\"name\": \"Car\",\n  \"children\": [}",
         {"template 'Bad' (bad.json)", "line 2"}},
        {"root not an object", "[1, 2]", {"root object", "expected an object"}},
        {"number past a double",
         R"({"name": "Car", "scale": [1e999, 1, 1]})",
         {"template 'Bad' (bad.json)", "not valid JSON"}},
        {"missing name", R"({"children": []})", {"\"name\" must be a non-empty string"}},
        {"slash in a name", R"({"name": "A/B"})", {"must not contain '/'"}},
        {"unknown object key",
         R"({"name": "Car", "colour": 1})",
         {"object 'Car'", "unknown key \"colour\""}},
        {"bad position",
         R"({"name": "Car", "children": [{"name": "Body", "position": [1, 2]}]})",
         {"object 'Car/Body'", "\"position\" must be an array of 3 numbers"}},
        {"layer out of range", R"({"name": "Car", "layer": 40})", {"\"layer\""}},
        {"unknown component type",
         R"({"name": "Car", "children": [{"name": "Body", "components": [{"type": "Engine"}]}]})",
         {"object 'Car/Body'", "component #0 'Engine'", "unknown component type"}},
        {"unknown field",
         R"({"name": "Car", "components": [{"type": "Wheel", "fields": {"radus": 1}}]})",
         {"component #0 'Wheel'", "unknown field 'radus'"}},
        {"wrong field type",
         R"({"name": "Car", "components": [{"type": "Wheel", "fields": {"radius": "big"}}]})",
         {"field 'radius'", "must be a number"}},
        {"required field missing",
         R"({"name": "Car", "components": [{"type": "CarBody"}]})",
         {"field 'speed'", "is required"}},
        {"integer out of range",
         R"({"name": "Car", "components": [{"type": "CarBody", "fields": {"speed": 1, "gears": 1e20}}]})",
         {"field 'gears'", "must be an integer"}},
        {"bad enum",
         R"({"name": "Car", "components": [{"type": "CarBody", "fields": {"speed": 1, "drive": "Left"}}]})",
         {"field 'drive'", "must be one of Front, Rear, All"}},
        {"path to nowhere",
         R"({"name": "Car", "components": [{"type": "CarBody", "fields": {"speed": 1, "mount": "Body/Nope"}}]})",
         {"object 'Car'", "field 'mount'", "no object at path 'Body/Nope'"}},
        {"target lacks the component",
         R"({"name": "Car", "components": [{"type": "CarBody", "fields": {"speed": 1, "wheels": [".", "."]}}]})",
         {"field 'wheels[0]'", "object 'Car' has no component of type", "Wheel"}},
        {"reference not a string",
         R"({"name": "Car", "components": [{"type": "CarBody", "fields": {"speed": 1, "self": 3}}]})",
         {"field 'self'", "must be a path"}},
    };
    for (const Case& c : cases) {
        Scene scene(registry);
        try {
            // Parsing and instantiating share one try block, since some mistakes show in the text
            // alone and others only against the registry or the built tree.
            auto t = Template::FromText(c.json, "Bad", "bad.json");
            scene.Instantiate(*t);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TemplateError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("template 'Bad'"), std::string::npos)
                << c.what << ": " << message;
            for (const char* fragment : c.fragments)
                EXPECT_NE(message.find(fragment), std::string::npos)
                    << c.what << ": '" << fragment << "' not in: " << message;
        }
        // Checked after the error as well: objects created before the failure must not stay behind
        // as roots.
        EXPECT_EQ(scene.RootCount(), 0u) << c.what;
    }
}

TEST_F(Templates, FailedInstanceCallsNoLifecycle) {
    // A Recorder that builds fine, next to a component that fails: nothing may wake.
    auto t = Template::FromText(R"({"name": "Car", "components": [
        {"type": "Recorder", "fields": {"tag": "R"}},
        {"type": "Wheel", "fields": {"radius": "big"}}]})",
                                "Car");
    Scene scene(registry);
    // The text parses without complaint, because field types are checked only when a component
    // reads them. The throw therefore comes from Instantiate.
    EXPECT_THROW(scene.Instantiate(*t), TemplateError);
    // Runs a frame after the failure, so a component left behind by the failed build would be
    // visited here.
    scene.Update(0.1f);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Templates, LoadsFromAFileNamedAfterIt) {
    const auto dir = std::filesystem::temp_directory_path() / "lotmerge_template_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "Wheelbarrow.json";
    {
        // The inner scope closes the stream, so the text is on disk before Load reads it.
        std::ofstream out(file);
        out << R"({"name": "Barrow", "components": [{"type": "Wheel"}]})";
    }
    auto t = Template::Load(file);
    // The template is named after the file without its extension, while the root object keeps the
    // name from the JSON.
    EXPECT_EQ(t->Name(), "Wheelbarrow");
    EXPECT_EQ(t->Root().name, "Barrow");
    EXPECT_EQ(t->Root().components.size(), 1u);
    try {
        Template::Load(dir / "Missing.json");
        ADD_FAILURE() << "no error for a missing file";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.json"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Templates, DeeplyNestedTextIsRefusedNotRecursedInto) {
    std::string text;
    // The brackets are never closed, but the point is their depth: a parser recursing once per
    // bracket could run out of stack before it reported an error.
    for (int i = 0; i < 100000; ++i)
        text += '[';
    EXPECT_THROW(Template::FromText(text, "Deep"), TemplateError);
    std::string objects = R"({"name": "n")";
    // Unlike the brackets, this text is well-formed: 81 objects, each the only child of the one
    // before, closed in matching order. The refusal can therefore only come from its depth.
    for (int i = 0; i < 80; ++i)
        objects += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 80; ++i)
        objects += "}]";
    objects += "}";
    EXPECT_THROW(Template::FromText(objects, "DeepObjects"), TemplateError);
}

TEST(ComponentRegistryTest, SecondRegistrationOfANameIsRefused) {
    log::SetConsoleEnabled(false);
    ComponentRegistry registry;
    EXPECT_TRUE(registry.Register<Wheel>("Wheel"));
    // The first registration stays in force. The name still creates a Wheel, and NameOf leads from
    // that instance back to the same name.
    EXPECT_FALSE(registry.Register<CarBody>("Wheel"));
    ASSERT_NE(registry.Find("Wheel"), nullptr);
    auto made = registry.Find("Wheel")->create();
    EXPECT_NE(dynamic_cast<Wheel*>(made.get()), nullptr);
    EXPECT_EQ(registry.NameOf(*made), "Wheel");
}

}  // namespace
}  // namespace lotmerge::scene
