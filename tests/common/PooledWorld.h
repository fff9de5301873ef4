#pragma once
// The content and scene side of a system-test world: a small content set published the way the
// game publishes its own (settings, record lookup), a reset profile, the one generator seeded,
// and a scene whose "Poolers" object holds the generic pooler that test elements are taken
// from, as the game takes them. Everything taken is decommissioned on destruction.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/ContentSet.h"
#include "content/PublishedContent.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/MemorySource.h"
#include "flow/PlayerProfile.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/pooling/GenericPooler.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::testing {

class PooledWorld {
public:
    explicit PooledWorld(const Content::MemorySource& source) {
        Content::LoadResult loaded = Content::ContentLoader::Load(source);
        EXPECT_TRUE(loaded.Ok()) << ::testing::PrintToString(loaded.Report.Lines());
        _content = std::make_unique<Content::PublishedContent>(std::move(loaded.Records));
        Profile::PlayerProfile::ResetOnReload();
        random::Seed(7);
        _scene.CreateObject("Poolers").AddComponent<Pooling::GenericPooler>();
    }
    ~PooledWorld() { Pooling::PoolingExt::ForceDecommissionAll(); }
    PooledWorld(const PooledWorld&) = delete;
    PooledWorld& operator=(const PooledWorld&) = delete;

    scene::Scene& Scene() { return _scene; }
    const Content::ContentSet& Records() const { return _content->Set(); }
    template <typename T>
    const T& Record(const char* id) const {
        const T* record = _content->Set().Find<T>(id);
        EXPECT_NE(record, nullptr) << id;
        return *record;
    }

    // The template of a test's text, parsed once.
    std::shared_ptr<const scene::Template> Template(const char* text) {
        auto& tmpl = _templates[text];
        if (!tmpl) tmpl = scene::Template::FromText(text, "test");
        return tmpl;
    }
    // An instance of a test template from the pool, placed at a world pose.
    template <typename T>
    T& Take(const char* templateText, glm::vec3 position = glm::vec3(0.0f),
            glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        T* element = Pooling::PoolingExt::Pool<T>(Template(templateText));
        EXPECT_NE(element, nullptr);
        element->GetTransform().SetPositionAndRotation(position, rotation);
        return *element;
    }
    // A map element as the level spawner places it: its pose, a unit scale and its custom id.
    template <typename T>
    T& MapElementAt(const char* templateText, glm::vec3 position, std::int32_t id) {
        T& element = Take<T>(templateText);
        element.SetTRS(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
        element.SetCustomId(id);
        return element;
    }

private:
    std::unique_ptr<Content::PublishedContent> _content;
    std::map<const char*, std::shared_ptr<const scene::Template>> _templates;
    scene::Scene _scene;
};

}  // namespace lotmerge::testing
