#pragma once
// Follows navigation paths for one scene object: a destination set by the game is turned into a
// path request, and the path's waypoints into a point to move to and a point to look at, which
// the concrete pathfinder hands on (EntityPathfinder: to its entity). A waypoint counts as
// reached within `radius` world units; once the last one is reached, the same destination is
// not followed again for `delayBeforeRepathToSamePoint` seconds.
//
// Authored fields: "delayBeforeRepathToSamePoint" (seconds, default 1), "radius" (world units,
// default 0.5), "graphName" (the navigation graph to search, default: the one nearest to the
// start).

#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"
#include "platform/scene/Component.h"

namespace lotmerge::scene {
class Transform;
}

namespace lotmerge::AI {

class PathfinderBase : public scene::Component {
public:
    PathfinderBase();
    ~PathfinderBase() override;

    // Where the follower stands, in world space.
    virtual glm::vec3 Position() const = 0;
    // Asks for a path to `position` (requested at the next TraversePath).
    virtual void SetDestination(glm::vec3 position);
    virtual void SetDestination(const scene::Transform& transform);
    virtual void SetMoveToPoint(glm::vec3 point) = 0;
    virtual void SetLookAtPoint(glm::vec3 point) = 0;

    glm::vec3 Destination() const { return _moveDest; }
    glm::vec3 LastEndPointReached() const { return _lastEndPointReached; }
    float LastReachedTime() const { return _lastReachedTime; }  // seconds since start

    // One step of following, once a frame: requests a path while one is wanted, and hands on
    // the next waypoint that is not reached yet.
    void TraversePath();
    // The requester's completion callback.
    void OnPathComplete(nav::Path& path);
    // Back to idle: the held path is handed back, nothing is wanted.
    void ResetToInitialState();

    // A path is wanted and no valid result has been accepted since.
    bool ShouldRepath() const { return _shouldRepath; }
    // The waypoints being followed (empty when none) and the index of the next one.
    const std::vector<glm::vec3>& Waypoints() const;
    std::size_t PathIndex() const { return _pathIndex; }
    const nav::Path* HeldPath() const { return _heldPath; }

    float DelayBeforeRepathToSamePoint() const { return _delayBeforeRepathToSamePoint; }
    void SetDelayBeforeRepathToSamePoint(float seconds) { _delayBeforeRepathToSamePoint = seconds; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    void SetGraphName(std::string name);

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void OnDisable() override;

private:
    bool FindNextMovePoint(glm::vec3& point, glm::vec3& lookAtPoint);
    void ReleaseHeldPath();

    float _delayBeforeRepathToSamePoint = 1.0f;
    float _radius = 0.5f;
    std::unique_ptr<nav::PathRequester> _seeker;
    glm::vec3 _moveDest{0.0f};
    bool _shouldRepath = false;
    nav::Path* _heldPath = nullptr;
    // The held result's waypoints; null whenever no result is held.
    const std::vector<glm::vec3>* _path = nullptr;
    std::size_t _pathIndex = 0;
    glm::vec3 _lastEndPointReached{0.0f};
    float _lastReachedTime = 0.0f;
    // The destination whose failure was last logged, so a request that keeps failing is
    // logged once, not every frame.
    glm::vec3 _lastFailureLogged{0.0f};
    bool _failureLogged = false;
};

}  // namespace lotmerge::AI
