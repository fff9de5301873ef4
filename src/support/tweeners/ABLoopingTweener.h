#pragma once
// The run shared by the scaler and the size tweener: a value of type V between the values at
// A and at B, once or back and forth a number of times (or for ever). With MoveTowards the
// duration is a speed in units per second; otherwise it is seconds for the whole way.

#include "platform/scene/FieldReader.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

template <typename V>
class ABLoopingTweener : public ABStateTweener {
public:
    void Stop() override {
        SetIsRunning(false);
        Unregister();
    }

    int LoopCount() const { return _loopCounter; }
    void SetLoopCount(int count) { _loopCounter = count; }
    bool Looping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    void OnSystemUpdate(float deltaTime) override {
        const float dt = _ignoreUpdateTimeScale ? EngineDelta() : deltaTime;
        _delayTimer -= dt;
        if (_delayTimer > 0.0f) return;
        const V present = Value();
        const bool towards = TweenExt::IsTowardsType(_tweenType);
        const float x = TweenExt::FrameTime(towards, _duration, dt, Clock() - _startTime);
        const V next = Next(towards ? present : _startValue, x);
        SetValue(next);

        if (!_loop) {
            if (!Arrived(next, _destValue, x)) return;
            // Stopped before the channel, so a listener may start the next run.
            Stop();
            if (_aGoal)
                Reach(ABState::AState);
            else if (_bGoal)
                Reach(ABState::BState);
            return;
        }
        // Looping: an end counts only while heading for it, so leaving A (still within the
        // tolerance of A for a few frames) is not taken as arriving there again. The state
        // stays as it is and the tweener stays running.
        if (_aGoal && Arrived(next, _valueA, x)) {
            RaiseReached(ABState::AState);
            SetGoal(ABState::BState);
            CountLoop();
        } else if (_bGoal && Arrived(next, _valueB, x)) {
            RaiseReached(ABState::BState);
            SetGoal(ABState::AState);
            CountLoop();
        }
    }

protected:
    void OnDisable() override { Stop(); }

    // The animated value; Value throws when there is nothing to animate, SetValue then does
    // nothing.
    virtual V Value() const = 0;
    virtual void SetValue(V value) = 0;
    // The value `x` of the way (or step) from `from` towards the goal.
    virtual V Next(V from, float x) const {
        return TweenExt::DoOperation(_tweenType, from, _destValue, x);
    }
    // At `end` after a frame that left `value` at `x`.
    virtual bool Arrived(V value, V end, float /*x*/) const {
        return TweenExt::DistanceSqr(value, end) <= _sqrTolerance;
    }
    virtual double Clock() const { return EngineTime(); }

    void SetGoal(ABState goal) {
        const bool toA = goal == ABState::AState;
        _destValue = toA ? _valueA : _valueB;
        _startValue = toA ? _valueB : _valueA;
        _duration = toA ? _durationToA : _durationToB;
        _aGoal = toA;
        _bGoal = !toA;
        _delayTimer = toA ? _delayBeforeA : _delayBeforeB;
        _startTime = Clock() + _delayTimer;
    }

    // The settings both share; "durationToA" and the rest.
    void ReadRunFields(scene::FieldReader& f) {
        ReadTweenType(f, "tweenType", _tweenType);
        f.Read("loop", _loop);
        f.Read("loopCount", _loopCount);
        f.Read("durationToA", _durationToA);
        f.Read("durationToB", _durationToB);
        ReadTolerance(f, _tolerance, _sqrTolerance);
        f.Read("delayBeforeA", _delayBeforeA);
        f.Read("delayBeforeB", _delayBeforeB);
        f.Read("ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
        ReadCurrentState(f);
    }

    V _valueA{0.0f}, _valueB{0.0f};
    TweenType _tweenType = TweenType::MoveTowards;
    bool _loop = false;
    bool _infiniteLoop = false;
    int _loopCount = 0;
    float _durationToA = 0.0f,
          _durationToB = 0.0f;   // [Units: value units/s with MoveTowards, else s]
    float _tolerance = 0.0f;     // not read while running: the squared one is
    float _sqrTolerance = 0.1f;  // [Units: value units squared] what arrival compares
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;  // [Units: s] waits before a run
    bool _ignoreUpdateTimeScale = true;

    int _loopCounter = 0;
    double _startTime = 0.0;
    V _destValue{0.0f}, _startValue{0.0f};
    bool _aGoal = false, _bGoal = false;
    float _delayTimer = 0.0f;
    float _duration = 0.0f;

private:
    void Run(ABState goal) override {
        _loopCounter = _loopCount;
        SetGoal(goal);
        SetIsRunning(true);
        Register();
    }

    // Neither stops a running tweener.
    void Force(ABState state) override {
        SetValue(state == ABState::AState ? _valueA : _valueB);
        Reach(state);
    }

    // One loop end passed: unregisters once the count is used up.
    void CountLoop() {
        if (_infiniteLoop) return;
        if (_loopCounter - 1 < 0)
            Unregister();
        else
            _loopCounter -= 1;
    }
};

}  // namespace lotmerge::Tweening
