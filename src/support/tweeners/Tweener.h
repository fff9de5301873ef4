#pragma once
// The base of the tweeners: a scene-object component driven by the update phase of the
// managed update loop while registered, with channels that report its progress.

#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "support/update/Updatables.h"

namespace lotmerge::Tweening {

class Tweener : public scene::Component, public UpdateSys::IUpdatable {
public:
    ~Tweener() override;

    rx::Subject<rx::Unit>& OnStarted() { return _onStarted; }
    rx::Subject<rx::Unit>& OnTween() { return _onTween; }
    rx::Subject<rx::Unit>& Complete() { return _complete; }

    bool IsRunning() const { return _isRunning; }
    virtual void Stop() = 0;

protected:
    void SetIsRunning(bool running) { _isRunning = running; }
    // Start and stop taking part in the update phase (buffered by the loop, so safe from
    // inside a frame step).
    void Register();
    void Unregister();
    bool IsRegistered() const { return _registered; }

    // The engine's clock: seconds since start and the last frame's delta.
    static double EngineTime();
    static float EngineDelta();
    // The managed loop's clock (seconds of frame deltas since its first frame).
    static double LoopTime();

    static void Raise(rx::Subject<rx::Unit>& channel) { channel.OnNext(rx::Unit{}); }

private:
    rx::Subject<rx::Unit> _onStarted, _onTween, _complete;
    bool _isRunning = false;
    bool _registered = false;
};

}  // namespace lotmerge::Tweening
