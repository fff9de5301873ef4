/*
 * Plays the game through the pointer, one step for each call of Feed. A drag under way has the
 * first claim on the frame, then a tutorial's finger, and only then the timed choice of an action.
 * TryPurchase and a pulsing finger tap at once, while TryMerge and a finished sweep fill _drag and
 * leave it to StepDrag to carry through over the next frames. Since _drag outlives the call that
 * made it, nothing else touches the pointer here until StepDrag has released it and cleared _drag.
 */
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
#include "ui/GameCanvas.h"
#include "ui/TutorialUI.h"

namespace lotmerge::app {

namespace {

// Heights above an object's position at which the pointer aims: inside its collider.
constexpr float kCarPickHeight = 0.5f;
constexpr float kBuildingPickHeight = 1.0f;

}  // namespace

// The drag is stepped before `world` is looked at, so a press already made still gets its release
// when the world has gone in the meantime.
void Bot::Feed(ecs::World* world) {
    if (_drag) {
        StepDrag();
        return;
    }
    if (!world) return;
    ecs::EntityManager& em = world->EntityManager();
    if (!em.HasSingleton<GM::GameRunning>()) return;
    const double now = world->Time().ElapsedTime;
    // Asked before the wait between actions is checked: the finger keeps its own time in
    // _nextHintTap, and its sweep has to be seen on each frame to be measured.
    if (FollowFinger(now)) return;
    if (now < _nextActionTime) return;
    const render::Camera* camera = render::Camera::Main();
    if (!camera) return;
    // Set before the search, so a search that finds nothing also waits out the interval instead of
    // running its queries again on the next frame.
    _nextActionTime = now + kActionInterval;

    constexpr std::array<Action, 3> kActions = {Action::Purchase, Action::MergeBuildings,
                                                Action::MergeCars};
    // Starts at the action after the last one that worked. With _nextAction 1 and only a purchase
    // possible, the tries are 1, 2 and 0; the last succeeds at i = 2, and _nextAction becomes (1 +
    // 2 + 1) % 3 = 1, so building merges get the first chance next time.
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

// A z of zero or less is not in front of the camera, and its x and y could still fall inside the
// screen, so depth is tested along with the four edges. Points exactly on an edge count as shown.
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
        // A price equal to the balance can be paid; only a higher one is passed over.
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

    // An ordered map, so that kinds are tried by rising DataId and the choice does not hang on a
    // hash order.
    std::map<std::int32_t, std::vector<ecs::Entity>> byKind;
    for (const ecs::Entity e : em.CreateEntityQuery(desc).ToEntityArray()) {
        const auto& data = em.GetComponent<Merging::MergeData>(e);
        // Testing the data against itself asks whether two objects of this kind could merge at
        // all, and keeps out kinds that cannot.
        if (data.CanMergeWith(data)) byKind[data.DataId].push_back(e);
    }
    const float lift = buildings ? kBuildingPickHeight : kCarPickHeight;
    for (const auto& [kind, objects] : byKind) {
        // Only neighbours in the list are paired: of A, B and C it tries A onto B, then B onto C.
        // The bound i + 1 < size also skips a kind with a single object.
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
            // Presses in this same frame; later frames come in through the top of Feed.
            StepDrag();
            return true;
        }
    }
    return false;
}

// For a canvas of 1080 x 1920 and a screen of 540 x 960, the anchored point (270, -480) becomes
// the viewport point (0.75, 0.25) and the pixel (405, 240).
glm::vec2 Bot::CanvasToScreen(glm::vec2 anchored) {
    // The inverse of the canvas's own conversion: canvas units from its centre to pixels.
    const canvas::RectTransform* rect = UI::GameCanvas::CanvasRT();
    const glm::vec2 size = rect ? rect->Size() : glm::vec2(1.0f);
    const glm::vec2 viewport = anchored / size + glm::vec2(0.5f);
    return viewport * glm::vec2(input::Screen::Size());
}

// True means the frame belongs to the finger, even when nothing was pressed because the bot is
// waiting or still watching. Feed then leaves its ordinary actions alone.
bool Bot::FollowFinger(double now) {
    const UI::TutorialUI* finger = UI::TutorialUI::Instance();
    if (!finger || !finger->IsShown()) {
        _watch.reset();
        return false;
    }
    const glm::vec2 at = CanvasToScreen(finger->AnchoredPos());
    if (finger->IsPulsing()) {
        // A sweep seen before the pulse must not be joined to one that comes after it, so watching
        // starts afresh.
        _watch.reset();
        if (now < _nextHintTap) return true;
        _nextHintTap = now + kActionInterval;
        _pointer.Press(at);
        _pointer.Release(at);
        ++_tapsMade;
        return true;
    }
    if (!_watch) {
        _watch = FingerWatch{at, -1.0f};
        return true;
    }
    // A sweep glides a little each frame and ends by jumping back to its start: the place seen
    // before the jump is its end, this one (a frame into the next sweep) its start.
    const float step = glm::distance(at, _watch->last);
    // Both limits must be passed: 8 pixels keep out jitter, and four times the last step keeps out
    // a glide that speeds up. After a step of 10, a move of 300 is a jump (300 > 40); after a step
    // of 3, a move of 10 is not (10 < 12). A negative step means there is no earlier move to
    // compare with.
    if (_watch->step >= 0.0f && step > 8.0f && step > 4.0f * _watch->step) {
        _drag = Drag{at, _watch->last, 0};
        _watch.reset();
        ++_dragsStarted;
        StepDrag();
        return true;
    }
    _watch = FingerWatch{at, step};
    return true;
}

// Needs _drag to be set. Frame 0 presses, 1 to 12 carry, 13 to 20 hold and 21 releases, so a drag
// takes 22 calls.
void Bot::StepDrag() {
    Drag& d = *_drag;
    if (d.frame == 0) {
        _pointer.Press(d.from);
    } else if (d.frame <= kCarryFrames) {
        // Runs from 1/12 on the first carrying frame to exactly 1 on the twelfth, which puts the
        // pointer on the drop before the hold starts.
        const float t = static_cast<float>(d.frame) / static_cast<float>(kCarryFrames);
        _pointer.Move(d.from + (d.to - d.from) * t);
    } else if (d.frame <= kCarryFrames + kHoldFrames) {
        _pointer.Move(d.to);
    } else {
        _pointer.Release(d.to);
        _drag.reset();
        // Leaves before the count below, because `d` refers into the optional that was just
        // emptied.
        return;
    }
    ++d.frame;
}

}  // namespace lotmerge::app
