#pragma once
// A burst of coins flying from a start object to a destination object: DoAnimation launches
// `coinsToSpawn` pooled coins in batches of `coinSpawnBatch`, `delayBetweenSpawns` (plus or
// minus `rndDelay`) seconds apart, each from a random offset around the start, and raises
// Complete when the last has been launched. The burst credits nothing: the screen that starts
// it has credited the coins already.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "support/update/Updatables.h"

namespace lotmerge::UI {

class FlightCoin;

class FlightCoinFX : public scene::Component, public UpdateSys::IUpdatable {
public:
    ~FlightCoinFX() override;

    rx::Subject<rx::Unit>& Complete() { return _complete; }

    // Starts a burst (forgetting the coins of a burst still running: they fly on).
    void DoAnimation();
    // Every coin launched since the last DoAnimation goes back to its pool.
    void DecommissionCoins();

    int SpawnedCoins() const { return _spawnedCoins; }
    std::size_t CoinCount() const { return _coins.size(); }
    bool IsRunning() const { return _registered; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Unregister();
    void LaunchBatch();
    const std::shared_ptr<const scene::Template>& CoinTemplate();

    float _durationPerCoin = 0.3f;
    float _delayBetweenSpawns = 0.1f;
    float _rndDelay = 0.02f;
    int _coinsToSpawn = 20;
    int _coinSpawnBatch = 5;
    glm::vec2 _randomizationOffset{100.0f, 100.0f};
    std::string _coinTemplatePath;
    std::shared_ptr<const scene::Template> _coinTemplate;  // found on first use
    scene::Ref<scene::Transform> _coinStart;
    scene::Ref<scene::Transform> _coinDestination;
    scene::Ref<scene::Transform> _attachToTrm;
    rx::Subject<rx::Unit> _complete;
    std::vector<scene::Ref<FlightCoin>> _coins;
    int _spawnedCoins = 0;
    float _delayTimer = 0.0f;
    bool _registered = false;
};

}  // namespace lotmerge::UI
