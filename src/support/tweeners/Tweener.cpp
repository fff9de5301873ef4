#include "support/tweeners/Tweener.h"

#include "platform/engine/Time.h"
#include "support/update/UpdateSystem.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::Tweening {

Tweener::~Tweener() {
    // Out of the loop at once, whether or not it was stopped first: a stop (as on disable, just
    // before destruction) only takes effect at the loop's next run, and a tweener destroyed
    // during a pass would otherwise still be called in it.
    UpdateSys::UpdateSystemExt::Forget(this);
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
