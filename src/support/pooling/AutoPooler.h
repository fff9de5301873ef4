#pragma once
// The pooler of self-finishing elements (effects, sounds): besides taking and returning, it
// sweeps its in-use elements every MoveBackToPoolEachX seconds of fixed steps and reclaims
// those that report themselves available.

#include <cstdint>
#include <memory>
#include <vector>

#include "support/pooling/GenericPooler.h"

namespace lotmerge::Pooling {

class AutoPooler final : public GenericPooler {
public:
    float MoveBackToPoolEachX = 5.0f;  // seconds between sweeps
    // The pooled audio player that sounds play on (authored "audioObjectTemplate"), and how
    // many of them may be in use at once (authored "audioObjectLimit", 1..256).
    std::shared_ptr<const scene::Template> AudioObjectTemplate;
    int AudioObjectLimit = 16;

    // One fixed physics step (the engine's fixed-update phase calls this).
    void FixedStep(float fixedDeltaTime);
    void Sweep();

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;
    bool IsAutoPooler() const override { return true; }

private:
    float _timer = 0.0f;
    std::vector<IGenericPoolElement*> _cache;
    std::uint64_t _fixedHook = 0;
    bool _ended = false;
};

}  // namespace lotmerge::Pooling
