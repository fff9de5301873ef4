#include "support/Tweener.h"

#include "platform/engine/Time.h"
#include "support/UpdateSystem.h"
#include "support/UpdateSystemExt.h"

namespace lotmerge::Tweening {

Tweener::~Tweener() {
    // A tweener destroyed while registered (one that was driven while disabled) must not stay
    // in the loop.
    if (_registered) UpdateSys::UpdateSystemExt::Forget(this);
}

void Tweener::Register() {
    _registered = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Tweener::Unregister() {
    _registered = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

double Tweener::EngineTime() {
    return engine::Time::TimeSinceStart();
}

float Tweener::EngineDelta() {
    return engine::Time::DeltaTime();
}

double Tweener::LoopTime() {
    return UpdateSys::UpdateSystem::TimeTotal();
}

}  // namespace lotmerge::Tweening
