#pragma once
// A tweener between two authored states, A and B: DoA and DoB animate towards a state and
// raise AReached or BReached on arrival; ForceA and ForceB jump there.

#include "platform/rx/Subject.h"
#include "platform/scene/FieldReader.h"
#include "support/tweeners/TweenType.h"
#include "support/tweeners/Tweener.h"

namespace lotmerge::Tweening {

class ABTweener : public Tweener {
public:
    rx::Subject<rx::Unit>& AReached() { return _aReached; }
    rx::Subject<rx::Unit>& BReached() { return _bReached; }

    virtual ABState CurrentState() const { return _currentState; }
    virtual void SetCurrentState(ABState state) { _currentState = state; }
    virtual void DoA() = 0;
    virtual void DoB() = 0;
    virtual void ForceA() = 0;
    virtual void ForceB() = 0;

    // Authored enum fields shared by the family.
    static bool ReadTweenType(scene::FieldReader& f, std::string_view name, TweenType& out);
    static bool ReadState(scene::FieldReader& f, std::string_view name, ABState& out);
    // "tolerance" also sets the squared tolerance, unless "sqrTolerance" is given itself.
    static void ReadTolerance(scene::FieldReader& f, float& tolerance, float& sqrTolerance);

protected:
    // Arrival: the state becomes `state`, then its channel is raised.
    virtual void Reach(ABState state);
    void RaiseReached(ABState state) { Raise(state == ABState::AState ? _aReached : _bReached); }
    void ReadCurrentState(scene::FieldReader& f) { ReadState(f, "currentState", _currentState); }

    ABState _currentState = ABState::AState;

private:
    rx::Subject<rx::Unit> _aReached, _bReached;
};

// The usual shape of the family: DoA and DoB run towards a state, ForceA and ForceB jump there.
class ABStateTweener : public ABTweener {
public:
    void DoA() override { Run(ABState::AState); }
    void DoB() override { Run(ABState::BState); }
    void ForceA() override { Force(ABState::AState); }
    void ForceB() override { Force(ABState::BState); }

protected:
    virtual void Run(ABState state) = 0;
    virtual void Force(ABState state) = 0;
};

}  // namespace lotmerge::Tweening
