/*
 * On start, fetches the sound settings and passes them to SFXSystem, creating that system if
 * needed; without a default world the settings are just kept here.
 */
#include "feedback/SFXAuthoring.h"

#include "content/settings/Settings.h"
#include "feedback/SFXSystem.h"
#include "platform/ecs/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::FX {

void SFXAuthoring::Start() {
    _sfxSettings = RuntimeSettings::Settings::SFXSettings();
    if (ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld())
        world->GetOrCreateSystem<SFXSystem>().SetSettings(_sfxSettings);
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_COMPONENT(lotmerge::FX::SFXAuthoring, "SFXAuthoring");
