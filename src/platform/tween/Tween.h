#pragma once
// The tweening library: tweens of a value towards an end over seconds with an easing, and
// sequences of them with intervals and callbacks, ticked on the frame clock.
//
//   auto seq = tween::MakeSequence();
//   seq->Append(canvas::FadeTo(group, 1.0f, 0.15f));
//   seq->Append(tween::ScaleTo(rateBtn, glm::vec3(1.0f), 0.2f)).SetEase(tween::Ease::InOutBack);
//   seq->AppendInterval(1.0f);
//   seq->Append(tween::ScaleTo(noThanks, glm::vec3(1.0f), 0.18f));
//   seq->OnComplete([this] { _isTweening = false; });
//
// A tween starts by itself at the next Tweens::Update (after its delay) and reads its start
// value then; put into a sequence it is run by the sequence instead. A tween tied to a target
// (SetTarget; the scale, fade and size tweens tie themselves) dies silently with it. Killing
// a tween stops it where it is without its completion callback, unless asked to complete.
// Durations in seconds; a duration of 0 jumps to the end at the first update.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace lotmerge::engine {
class Engine;
}
namespace lotmerge::scene {
class Transform;
}

namespace lotmerge::tween {

enum class LoopType { Restart, Yoyo };

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease) {
        _ease = ease;
        return *this;
    }
    Ease GetEase() const { return _ease; }
    // Seconds before it starts (inside a sequence: after the point it was placed at).
    Tween& SetDelay(float seconds);
    float Delay() const { return _delay; }
    // Plays `loops` times (-1: for ever); Yoyo runs every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback) {
        _onComplete = std::move(callback);
        return *this;
    }
    // Dies silently when `target` (a scene object's or component's life token) is gone.
    Tween& SetTarget(const scene::LifeTokenPtr& target);

    // One loop, seconds.
    float Duration() const { return _duration; }
    // All loops without the delay; a very large number for endless loops.
    float TotalDuration() const;

    bool IsActive() const { return !_killed && !_completed; }
    bool IsComplete() const { return _completed; }
    bool IsPlaying() const { return IsActive() && !_paused; }
    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    // Stops here; with `complete` it first jumps to its end and runs its completion callback.
    void Kill(bool complete = false);

    // Moves the tween on by `seconds` (Tweens::Update does this; tests may too). True once it
    // has finished or died.
    bool Advance(float seconds);

protected:
    explicit Tween(float duration);
    // The start values are read here, when the tween starts.
    virtual void OnBegin() {}
    // Shows the state at `seconds` into one loop (0..Duration()).
    virtual void OnGoto(float seconds) = 0;
    virtual void OnRewind() {}
    bool TargetGone() const { return _hasTarget && _target.expired(); }
    void SetDuration(float seconds) { _duration = seconds; }

private:
    friend class Sequence;
    friend class Tweens;
    // The state at `time` seconds after the delay; true when that is past the end.
    bool Goto(float time);
    void Finish();

    float _duration;
    float _delay = 0.0f;
    float _elapsed = 0.0f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::Linear;
    std::function<void()> _onComplete;
    std::weak_ptr<scene::LifeToken> _target;
    bool _hasTarget = false;
    bool _started = false;
    bool _completed = false;
    bool _killed = false;
    bool _paused = false;
    bool _nested = false;  // run by a sequence, not by Tweens
    int _loopIndex = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

// A value tween: from whatever `get` returns at the start to `end`.
template <typename T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : Tween(duration), _get(std::move(get)), _set(std::move(set)), _end(end) {}
    T EndValue() const { return _end; }

protected:
    void OnBegin() override { _start = _get(); }
    void OnGoto(float seconds) override {
        const float d = Duration();
        const float p = d > 0.0f ? seconds / d : 1.0f;
        const float e = Evaluate(GetEase(), p);
        _set(_start + (_end - _start) * e);
    }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _end;
    T _start{};
};

// Sequences: tweens one after another (Append), at the same time as the last appended one
// (Join), or at a time (Insert), with intervals and callbacks between them.
class Sequence final : public Tween {
public:
    Sequence();
    // Each returns the tween added, so its ease or delay can be set in the same line.
    Tween& Append(TweenPtr tween);
    Tween& Join(TweenPtr tween);
    Tween& Insert(float atSeconds, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    std::size_t Count() const { return _items.size(); }

protected:
    void OnBegin() override;
    void OnGoto(float seconds) override;
    void OnRewind() override;

private:
    struct Item {
        TweenPtr tween;
        float start;
    };
    Tween& Place(float start, TweenPtr tween);
    std::vector<Item> _items;
    float _lastStart = 0.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

// Runs every started tween. Update once per frame with the frame delta (AttachTo does it on
// the engine's update phase with engine::Time::DeltaTime()).
class Tweens {
public:
    Tweens() = delete;
    static void Update(float deltaSeconds);
    // Registers Update on the engine's per-frame update phase; returns the callback id.
    static std::uint64_t AttachTo(engine::Engine& engine);
    // Kills every tween (without callbacks): a new run in the same process, tests.
    static void KillAll();
    // Tweens running on their own (not inside a sequence).
    static std::size_t ActiveCount();
    // Starts `tween` (the factories below do this).
    static void Start(const TweenPtr& tween);
};

// A tween of any value with + - and * float, started at once.
template <typename T>
std::shared_ptr<ValueTween<T>> To(std::function<T()> get, std::function<void(T)> set, T end,
                                  float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    Tweens::Start(t);
    return t;
}

// A value of `target` (read by `get(target)`, written by `set(target, v)`) to `end`, tied to
// the target's life: the tween stops when the target is destroyed.
template <typename C, typename T, typename Get, typename Set>
std::shared_ptr<ValueTween<T>> TiedTo(C& target, T end, float duration, Get get, Set set) {
    C* c = &target;
    auto t = To<T>([c, get] { return get(*c); }, [c, set](T v) { set(*c, v); }, end, duration);
    t->SetTarget(target.LifeToken());
    return t;
}

// The local scale of a transform to `end` (tied to its object).
TweenPtr ScaleTo(scene::Transform& transform, glm::vec3 end, float duration);
// Nothing for `seconds` (a pause inside sequences, or a timer with OnComplete).
TweenPtr Interval(float seconds);
// Runs `callback` when it starts (at once, or after its delay / its place in a sequence).
TweenPtr Callback(std::function<void()> callback);
SequencePtr MakeSequence();

}  // namespace lotmerge::tween
