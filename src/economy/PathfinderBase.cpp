/*
 * Turns a destination into a path and the path into points to move to. SetDestination only notes
 * the wish; TraversePath sends the request, OnPathComplete takes the result, and later
 * TraversePath calls walk its waypoints. _shouldRepath links these steps: it is set with a
 * destination and cleared when a valid path is accepted or the state is reset. The held path is
 * claimed while _path points into it, so both change together.
 */
#include "economy/PathfinderBase.h"

#include <glm/geometric.hpp>

#include "economy/Navigation.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace lotmerge::AI {

namespace {

float LengthSqr(glm::vec3 v) {
    return glm::dot(v, v);
}

// The engine's vector equality: closer than 1e-5 world units.
bool ApproximatelyEqual(glm::vec3 a, glm::vec3 b) {
    // The limit is 1e-5 squared, because the squared length is compared and no root is taken.
    return LengthSqr(a - b) < 9.99999944e-11f;
}

// Waypoints returns a reference, so the empty case needs a vector that outlives the call.
const std::vector<glm::vec3> kNoWaypoints;

}  // namespace

PathfinderBase::PathfinderBase()
    : _seeker(std::make_unique<nav::PathRequester>(Navigation::Service())) {
    _seeker->SetCallback([this](nav::Path& path) { OnPathComplete(path); });
}

PathfinderBase::~PathfinderBase() {
    // Runs before the members are destroyed, so the claim is given up while the requester still
    // exists.
    ReleaseHeldPath();
}

void PathfinderBase::ReadFields(scene::FieldReader& fields) {
    fields.Read("delayBeforeRepathToSamePoint", _delayBeforeRepathToSamePoint);
    if (fields.Read("radius", _radius) && _radius < 0.0f)
        fields.Fail("radius", "must not be negative");
    std::string graphName;
    if (fields.Read("graphName", graphName)) SetGraphName(std::move(graphName));
}

void PathfinderBase::SetGraphName(std::string name) {
    _seeker->SetGraphName(std::move(name));
}

void PathfinderBase::SetDestination(glm::vec3 position) {
    _moveDest = position;
    // The held path stays in use until a result arrives, so the follower can keep moving
    // meanwhile.
    _shouldRepath = true;
}

void PathfinderBase::SetDestination(const scene::Transform& transform) {
    SetDestination(transform.Position());
}

const std::vector<glm::vec3>& PathfinderBase::Waypoints() const {
    return _path ? *_path : kNoWaypoints;
}

void PathfinderBase::TraversePath() {
    const auto t = static_cast<float>(engine::Time::TimeSinceStart());
    // Reached at 10 s with a delay of 1, the same destination is skipped until 11 s. The return
    // also holds back the request, but _shouldRepath stays set, so it goes out after the delay.
    if (t - _lastReachedTime < _delayBeforeRepathToSamePoint &&
        ApproximatelyEqual(_moveDest, _lastEndPointReached))
        return;
    // Asked again every frame until a result is accepted; the requester keeps one request in
    // flight and only updates its end points.
    if (_shouldRepath) _seeker->StartPath(Position(), _moveDest);
    glm::vec3 point{0.0f};
    glm::vec3 lookAtPoint{0.0f};
    if (_path && !_path->empty() && FindNextMovePoint(point, lookAtPoint)) {
        SetMoveToPoint(point);
        SetLookAtPoint(lookAtPoint);
    }
}

bool PathfinderBase::FindNextMovePoint(glm::vec3& point, glm::vec3& lookAtPoint) {
    const std::vector<glm::vec3>& path = *_path;
    if (_pathIndex >= path.size()) return false;
    const glm::vec3 p = Position();
    const float r = _radius;
    const auto t = static_cast<float>(engine::Time::TimeSinceStart());
    while (_pathIndex < path.size()) {
        const glm::vec3 waypoint = path[_pathIndex];
        // Squares are compared: with radius 0.5 the limit is 0.25, so a waypoint 0.4 away (0.16)
        // is passed and one 0.6 away (0.36) is the next target.
        if (LengthSqr(waypoint - p) > r * r) {
            point = waypoint;
            lookAtPoint = _pathIndex + 1 < path.size() ? path[_pathIndex + 1] : waypoint;
            return true;
        }
        ++_pathIndex;
        if (_pathIndex == path.size()) {
            _lastReachedTime = t;
            _lastEndPointReached = _moveDest;
        }
    }
    return false;
}

void PathfinderBase::OnPathComplete(nav::Path& path) {
    // A result that comes when nothing is wanted, such as after a reset, is dropped without
    // touching the held path.
    if (!_shouldRepath) return;
    ReleaseHeldPath();
    if (path.Error()) {
        // Asked again next frame, since _shouldRepath stays set.
        _pathIndex = 0;
        if (!_failureLogged || !ApproximatelyEqual(_lastFailureLogged, _moveDest)) {
            _failureLogged = true;
            _lastFailureLogged = _moveDest;
            log::Warning("PathfinderBase:: no path for '{}' to ({}, {}, {}): {}; asking again",
                         Object().Path(), _moveDest.x, _moveDest.y, _moveDest.z,
                         path.ErrorMessage());
        }
        return;
    }
    // The claim comes before the pointers are kept, because _path refers to the waypoints inside
    // this object.
    path.Claim(this);
    _heldPath = &path;
    _path = &path.Waypoints();
    _pathIndex = 0;
    _shouldRepath = false;
    _failureLogged = false;
}

void PathfinderBase::ReleaseHeldPath() {
    _path = nullptr;
    if (_heldPath) {
        nav::Path* held = _heldPath;
        // Both pointers are cleared before Release, so neither refers to the path once it is
        // handed back.
        _heldPath = nullptr;
        held->Release(this);
    }
}

void PathfinderBase::ResetToInitialState() {
    ReleaseHeldPath();
    _seeker->Cancel();  // its answer would be ignored anyway
    _moveDest = glm::vec3(0.0f);
    _lastReachedTime = 0.0f;
    _shouldRepath = false;
    _pathIndex = 0;
    _failureLogged = false;
}

void PathfinderBase::OnDisable() {
    ResetToInitialState();
}

}  // namespace lotmerge::AI
