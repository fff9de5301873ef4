/*
 * Runs tweens from one shared list. Tweens::Update calls Advance, which handles elapsed time,
 * delay and pause and then calls Goto; Goto turns the time into a loop and a position in it and
 * passes that to OnGoto. A Sequence is itself a tween whose OnGoto calls Goto on its items, so
 * their own Advance is bypassed. The factories put a new tween in the list, and Place marks it as
 * nested so that Update drops it from there.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/scene/Transform.h"

namespace lotmerge::tween {

namespace {

// The list shares ownership, so a started tween lives on when the caller drops its pointer.
std::vector<TweenPtr>& Running() {
    static std::vector<TweenPtr> running;
    return running;
}

class IntervalTween final : public Tween {
public:
    explicit IntervalTween(float seconds) : Tween(seconds) {}

protected:
    void OnGoto(float) override {}
};

class CallbackTween final : public Tween {
public:
    explicit CallbackTween(std::function<void()> callback)
        : Tween(0.0f), _callback(std::move(callback)) {}

protected:
    void OnBegin() override {
        if (_callback) _callback();
    }
    void OnGoto(float) override {}

private:
    std::function<void()> _callback;
};

}  // namespace

Tween::Tween(float duration) : _duration(std::max(duration, 0.0f)) {}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return *this;
}

Tween& Tween::SetTarget(const scene::LifeTokenPtr& target) {
    _target = target;
    _hasTarget = true;
    return *this;
}

float Tween::TotalDuration() const {
    // A quarter of the float maximum leaves room to add a start time in Place without reaching
    // infinity.
    if (_loops < 0) return std::numeric_limits<float>::max() / 4.0f;
    return _duration * static_cast<float>(_loops);
}

void Tween::Finish() {
    _completed = true;
    if (_onComplete) {
        auto callback = _onComplete;  // the callback may drop the last reference to us
        callback();
    }
}

bool Tween::Goto(float time) {
    if (!_started) {
        _started = true;
        OnBegin();
    }
    const float d = _duration;
    // A tween of zero length finishes here whatever its loop count, which also avoids the division
    // by d below.
    if (_loops == 1 || d <= 0.0f) {
        OnGoto(std::min(time, d));
        if (time < d) return false;
        Finish();
        return true;
    }
    const bool yoyo = _loopType == LoopType::Yoyo;
    if (_loops > 0 && time >= TotalDuration()) {
        // With Yoyo, 2 loops end on a backward one at 0, and 3 loops end at d.
        const bool backwards = yoyo && (_loops - 1) % 2 == 1;
        OnGoto(backwards ? 0.0f : d);
        Finish();
        return true;
    }
    // With d = 2 and time = 4.5, index is 2 and local is 0.5. At time 2.5 index is 1, and Yoyo
    // mirrors local from 0.5 to 1.5.
    const int index = static_cast<int>(std::floor(time / d));
    float local = time - static_cast<float>(index) * d;
    if (index != _loopIndex) {
        _loopIndex = index;
        if (!yoyo) OnRewind();
    }
    if (yoyo && index % 2 == 1) local = d - local;
    OnGoto(local);
    return false;
}

bool Tween::Advance(float seconds) {
    if (!IsActive()) return true;
    // Checked before the pause, so a paused tween also dies with its target.
    if (TargetGone()) {
        _killed = true;
        return true;
    }
    if (_paused) return false;
    _elapsed += seconds;
    if (_elapsed < _delay) return false;
    // The surplus over the delay carries into the first step: 0.6 elapsed with a delay of 0.5
    // starts at 0.1.
    return Goto(_elapsed - _delay);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (!complete || TargetGone()) {
        _killed = true;
        return;
    }
    Goto(std::max(TotalDuration(), _duration));
    if (IsActive()) Finish();
}

// ---- sequences ----

Sequence::Sequence() : Tween(0.0f) {}

Tween& Sequence::Place(float start, TweenPtr tween) {
    tween->_nested = true;
    Tween& placed = *tween;
    SetDuration(std::max(Duration(), start + tween->TotalDuration()));
    _items.push_back({std::move(tween), start});
    return placed;
}

Tween& Sequence::Append(TweenPtr tween) {
    // Goto knows nothing of delays, so the delay becomes part of the start. After 1 second of
    // content, a delay of 0.5 gives 1.5, and a Join that follows lines up with that.
    _lastStart = Duration() + tween->Delay();
    return Place(_lastStart, std::move(tween));
}

Tween& Sequence::Join(TweenPtr tween) {
    // Computed before the call because std::move in the same argument list could empty the pointer
    // first.
    const float start = _lastStart + tween->Delay();
    return Place(start, std::move(tween));
}

Tween& Sequence::Insert(float atSeconds, TweenPtr tween) {
    // _lastStart stays as it is, so an insertion does not change where a later Join is placed.
    const float start = std::max(atSeconds, 0.0f) + tween->Delay();
    return Place(start, std::move(tween));
}

Sequence& Sequence::AppendInterval(float seconds) {
    _lastStart = Duration();
    SetDuration(Duration() + std::max(seconds, 0.0f));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto tween = std::make_shared<CallbackTween>(std::move(callback));
    _lastStart = Duration();
    Place(_lastStart, std::move(tween));
    return *this;
}

void Sequence::OnBegin() {}

void Sequence::OnGoto(float seconds) {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item item = _items[i];  // a callback may append to the sequence
        Tween& t = *item.tween;
        const float local = seconds - item.start;
        if (local < 0.0f || !t.IsActive()) continue;
        if (t.TargetGone()) {
            t._killed = true;
            continue;
        }
        t.Goto(local);
    }
}

void Sequence::OnRewind() {
    for (const Item& item : _items) {
        Tween& t = *item.tween;
        if (t._killed) continue;
        // With _started cleared, Goto calls OnBegin again, so callbacks fire in the next loop too.
        // Killed items stay dead.
        t._started = false;
        t._completed = false;
        t._loopIndex = 0;
        t.OnRewind();
    }
}

// ---- the runner ----

void Tweens::Start(const TweenPtr& tween) {
    Running().push_back(tween);
}

void Tweens::Update(float deltaSeconds) {
    auto& running = Running();
    // Tweens started during this update run from the next one.
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held by copy, as a callback inside Advance may start another tween and so reallocate the
        // list.
        TweenPtr t = running[i];
        if (t->_nested) continue;
        t->Advance(deltaSeconds);
    }
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const TweenPtr& t) { return t->_nested || !t->IsActive(); }),
                  running.end());
}

std::uint64_t Tweens::AttachTo(engine::Engine& engine) {
    return engine.AddLoopCallback(engine::LoopPhase::Update,
                                  [] { Update(engine::Time::DeltaTime()); });
}

void Tweens::KillAll() {
    for (const TweenPtr& t : Running())
        t->_killed = true;
    Running().clear();
}

std::size_t Tweens::ActiveCount() {
    return static_cast<std::size_t>(
        std::count_if(Running().begin(), Running().end(),
                      [](const TweenPtr& t) { return !t->_nested && t->IsActive(); }));
}

TweenPtr ScaleTo(scene::Transform& transform, glm::vec3 end, float duration) {
    return TiedTo(
        transform, end, duration, [](scene::Transform& t) { return t.LocalScale(); },
        [](scene::Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

TweenPtr Interval(float seconds) {
    auto t = std::make_shared<IntervalTween>(seconds);
    Tweens::Start(t);
    return t;
}

TweenPtr Callback(std::function<void()> callback) {
    auto t = std::make_shared<CallbackTween>(std::move(callback));
    Tweens::Start(t);
    return t;
}

SequencePtr MakeSequence() {
    // An empty sequence has zero length and completes as soon as it runs, so fill it before the
    // next Update.
    auto s = std::make_shared<Sequence>();
    Tweens::Start(s);
    return s;
}

}  // namespace lotmerge::tween
