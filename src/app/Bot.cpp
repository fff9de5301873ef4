#include "app/Bot.h"

#include <array>
#include <map>

#include "economy/Building.h"
#include "economy/BuildingSpot.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "platform/ecs/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Render.h"
#include "traffic/Car.h"

namespace lotmerge::app {

namespace {

// Heights above an object's position at which the pointer aims: inside its collider.
constexpr float kCarPickHeight = 0.5f;
constexpr float kBuildingPickHeight = 1.0f;

}  // namespace

void Bot::Feed(ecs::World* world) {
    if (_drag) {
        StepDrag();
        return;
    }
    if (!world) return;
    ecs::EntityManager& em = world->EntityManager();
    if (!em.HasSingleton<GM::GameRunning>()) return;
    const double now = world->Time().ElapsedTime;
    if (now < _nextActionTime) return;
    const render::Camera* camera = render::Camera::Main();
    if (!camera) return;
    _nextActionTime = now + kActionInterval;

    constexpr std::array<Action, 3> kActions = {Action::Purchase, Action::MergeBuildings,
                                                Action::MergeCars};
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        const Action action = kActions[(_nextAction + i) % kActions.size()];
        if (TryAct(*world, *camera, action)) {
            _nextAction = (_nextAction + i + 1) % kActions.size();
            return;
        }
    }
}

bool Bot::TryAct(ecs::World& world, const render::Camera& camera, Action action) {
    switch (action) {
        case Action::Purchase:
            return TryPurchase(world, camera);
        case Action::MergeBuildings:
            return TryMerge(world, camera, true);
        case Action::MergeCars:
            return TryMerge(world, camera, false);
    }
    return false;
}

std::optional<glm::vec2> Bot::OnScreen(const render::Camera& camera, glm::vec3 world) {
    const glm::ivec2 size = input::Screen::Size();
    const glm::vec3 p = camera.WorldToScreenPoint(world, size);
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(size.x) ||
        p.y > static_cast<float>(size.y))
        return std::nullopt;
    return glm::vec2(p.x, p.y);
}

bool Bot::TryPurchase(ecs::World& world, const render::Camera& camera) {
    ecs::EntityManager& em = world.EntityManager();
    const std::int64_t coins = Profile::PlayerProfile::SoftCurrency();
    const auto spots = em.CreateEntityQuery(ecs::QueryDesc()
                                                .ReadOnly<ecs::Managed<Buildings::BuildingSpot>>()
                                                .ReadOnly<Buildings::NonPurchased>()
                                                .ReadOnly<Buildings::PurchaseData>()
                                                .None<Parking::Occupied>())
                           .ToEntityArray();
    for (const ecs::Entity e : spots) {
        if (em.GetComponent<Buildings::PurchaseData>(e).Price > coins) continue;
        const auto* spot = em.GetManagedComponent<Buildings::BuildingSpot>(e);
        const auto at = OnScreen(camera, spot->TargetPosition());
        if (!at) continue;
        // A tap: pressed and released inside one frame.
        _pointer.Press(*at);
        _pointer.Release(*at);
        ++_tapsMade;
        return true;
    }
    return false;
}

bool Bot::TryMerge(ecs::World& world, const render::Camera& camera, bool buildings) {
    ecs::EntityManager& em = world.EntityManager();
    ecs::QueryDesc desc;
    desc.ReadOnly<Merging::MergeData, Parking::Occupies, HybridTransformations::Position>()
        .None<Merging::Selected, Spawning::ShouldDecommission>();
    if (buildings)
        desc.ReadOnly<ecs::Managed<Buildings::Building>>();
    else  // parked: the parking stop has taken its movement
        desc.ReadOnly<ecs::Managed<Cars::Car>>().None<Movement::MoveSpeed>();

    std::map<std::int32_t, std::vector<ecs::Entity>> byKind;
    for (const ecs::Entity e : em.CreateEntityQuery(desc).ToEntityArray()) {
        const auto& data = em.GetComponent<Merging::MergeData>(e);
        if (data.CanMergeWith(data)) byKind[data.DataId].push_back(e);
    }
    const float lift = buildings ? kBuildingPickHeight : kCarPickHeight;
    for (const auto& [kind, objects] : byKind) {
        for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
            const glm::vec3 from =
                em.GetComponent<HybridTransformations::Position>(objects[i]).Value;
            const glm::vec3 to =
                em.GetComponent<HybridTransformations::Position>(objects[i + 1]).Value;
            const auto pick = OnScreen(camera, from + glm::vec3(0.0f, lift, 0.0f));
            // The held object floats above the ground point under the finger: aim at the
            // partner's foot.
            const auto drop = OnScreen(camera, to);
            if (!pick || !drop) continue;
            _drag = Drag{*pick, *drop, 0};
            ++_dragsStarted;
            StepDrag();
            return true;
        }
    }
    return false;
}

void Bot::StepDrag() {
    Drag& d = *_drag;
    if (d.frame == 0) {
        _pointer.Press(d.from);
    } else if (d.frame <= kCarryFrames) {
        const float t = static_cast<float>(d.frame) / static_cast<float>(kCarryFrames);
        _pointer.Move(d.from + (d.to - d.from) * t);
    } else if (d.frame <= kCarryFrames + kHoldFrames) {
        _pointer.Move(d.to);
    } else {
        _pointer.Release(d.to);
        _drag.reset();
        return;
    }
    ++d.frame;
}

}  // namespace lotmerge::app
