#pragma once
// The interfaces of objects that the managed update loop calls. Delta times are in seconds.

namespace lotmerge::UpdateSys {

class IAnyUpdatable {
public:
    virtual ~IAnyUpdatable() = default;
};

class IEarlyUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemEarlyUpdate(float deltaTime) = 0;
};

class IUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemUpdate(float deltaTime) = 0;
};

class IFixedUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemFixedUpdate(float deltaTime) = 0;
};

class ILateUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemLateUpdate(float deltaTime) = 0;
};

class ISecondLateUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemSecondLateUpdate(float deltaTime) = 0;
};

// Called at its own interval instead of every frame. The loop keeps its countdown in the
// object: TimeBeforeTickUpdate counts down to the next tick, UpdateTickRate is the interval.
class ITickUpdatable : public virtual IAnyUpdatable {
public:
    virtual float TimeBeforeTickUpdate() const = 0;
    virtual void SetTimeBeforeTickUpdate(float seconds) = 0;
    virtual float UpdateTickRate() const = 0;
    virtual void OnSystemTickUpdate(float dt) = 0;
};

}  // namespace lotmerge::UpdateSys
