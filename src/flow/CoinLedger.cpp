#include "flow/CoinLedger.h"

#include "flow/PlayerProfile.h"
#include "platform/engine/Saturating.h"

namespace lotmerge::Profile {

void CoinLedger::CreditToBalance(std::int64_t coins) {
    Credit(coins);
    ++_rewards;
    _rewardCoins = engine::SaturatingAdd(_rewardCoins, coins);
    // A balance loaded near the limit stops there instead of wrapping round.
    PlayerProfile::SetSoftCurrency(engine::SaturatingAdd(PlayerProfile::SoftCurrency(), coins));
}

}  // namespace lotmerge::Profile
