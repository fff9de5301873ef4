/*
 * Spreads the launch of a coin burst over several updates. DoAnimation only resets the count and
 * registers; OnSystemUpdate counts _delayTimer down, calls LaunchBatch when it runs out and
 * finishes once _spawnedCoins reaches _coinsToSpawn. The coins then fly by themselves, and _coins
 * remembers them only so that DecommissionCoins can call them back.
 */
#include "ui/FlightCoinFX.h"

#include "frame/Hub.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/pooling/PoolingExt.h"
#include "support/pooling/TemplateLibrary.h"
#include "support/update/UpdateSystemExt.h"
#include "ui/FlightCoin.h"

namespace lotmerge::UI {

FlightCoinFX::~FlightCoinFX() {
    UpdateSys::UpdateSystemExt::Forget(this);
}

void FlightCoinFX::Awake() {
    // A level rebuild takes the coins back at once; a running burst goes on launching.
    Disposables().Add(
        SignalsFramework::Hub::Cleanup.Subscribe([this](const rx::Unit&) { DecommissionCoins(); }));
}

void FlightCoinFX::OnDisable() {
    // Disabling takes the coins back and ends the burst without raising Complete.
    DecommissionCoins();
    Unregister();
}

void FlightCoinFX::DoAnimation() {
    _coins.clear();
    _spawnedCoins = 0;
    // A burst that is still running keeps its registration and counts from zero again, launching
    // the full number once more.
    if (!_registered) {
        _registered = true;
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
}

void FlightCoinFX::DecommissionCoins() {
    for (const auto& ref : _coins)
        if (FlightCoin* coin = ref.Get()) coin->Decommission();
    _coins.clear();
}

void FlightCoinFX::Unregister() {
    if (!_registered) return;
    _registered = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void FlightCoinFX::OnSystemUpdate(float) {
    if (!_registered) return;
    _delayTimer -= engine::Time::DeltaTime();
    if (_delayTimer > 0.0f) return;
    LaunchBatch();
    // With the defaults, 20 coins in batches of 5 take four batches, so about 0.3 seconds pass
    // between the first and the last.
    if (_spawnedCoins < _coinsToSpawn) return;
    // Unregistering precedes the signal so that a listener may call DoAnimation at once; the other
    // way round, the new burst's registration would be removed again.
    Unregister();
    _complete.OnNext(rx::Unit{});
}

void FlightCoinFX::LaunchBatch() {
    if (_coinSpawnBatch <= 0) return;
    scene::Transform* start = _coinStart.Get();
    scene::Transform* destination = _coinDestination.Get();
    scene::Transform* parent = _attachToTrm.Get();
    // The second condition trims the last batch: 12 coins in batches of 5 launch as 5, 5 and 2.
    for (int i = 0; i < _coinSpawnBatch && _spawnedCoins < _coinsToSpawn; ++i) {
        const auto& tmpl = CoinTemplate();
        FlightCoin* coin = tmpl ? Pooling::PoolingExt::Pool<FlightCoin>(tmpl) : nullptr;
        // Without a coin, a start or a destination the count still runs, so the burst ends.
        if (coin && start && destination) {
            // Attaching does not keep the world position, so it has to come before SetPosition.
            if (parent) coin->AttachTo(*parent);
            const float rx = random::Range(-_randomizationOffset.x, _randomizationOffset.x);
            const float ry = random::Range(-_randomizationOffset.y, _randomizationOffset.y);
            const glm::vec3 from = start->Position() + glm::vec3(rx, ry, 0.0f);
            coin->SetPosition(from);
            coin->DoAnimation(from, *destination, _durationPerCoin);
            _coins.emplace_back(*coin);
        } else if (coin) {
            // The coin has already left the pool but has nowhere to fly, so it goes straight back.
            coin->Decommission();
        }
        ++_spawnedCoins;
        // Set again for each coin, so the last one of the batch decides the pause: 0.08 to 0.12
        // seconds with the defaults.
        _delayTimer = _delayBetweenSpawns + random::Range(-_rndDelay, _rndDelay);
    }
}

const std::shared_ptr<const scene::Template>& FlightCoinFX::CoinTemplate() {
    if (!_coinTemplate && !_coinTemplatePath.empty()) {
        _coinTemplate = Templates::TemplateLibrary::Global().Get(_coinTemplatePath);
        if (!_coinTemplate) {
            log::Error("FlightCoinFX:: '{}': the coin template '{}' cannot be loaded",
                       Object().Path(), _coinTemplatePath);
            // An empty path stops further attempts, so a failed load is logged once and later
            // calls return null.
            _coinTemplatePath.clear();
        }
    }
    return _coinTemplate;
}

void FlightCoinFX::ReadFields(scene::FieldReader& f) {
    f.Read("durationPerCoin", _durationPerCoin);
    f.Read("delayBetweenSpawns", _delayBetweenSpawns);
    f.Read("rndDelay", _rndDelay);
    f.Read("coinsToSpawn", _coinsToSpawn);
    f.Read("coinSpawnBatch", _coinSpawnBatch);
    f.Read("randomizationOffset", _randomizationOffset);
    f.Read("coinTemplate", _coinTemplatePath);
    f.Read("coinStart", _coinStart);
    f.Read("coinDestination", _coinDestination);
    f.Read("attachToTrm", _attachToTrm);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::FlightCoinFX, "FlightCoinFX")
