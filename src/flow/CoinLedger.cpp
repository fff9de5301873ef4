#include "flow/CoinLedger.h"

#include "flow/PlayerProfile.h"

namespace lotmerge::Profile {

void CoinLedger::CreditToBalance(std::int64_t coins) {
    Credit(coins);
    PlayerProfile::SetSoftCurrency(PlayerProfile::SoftCurrency() + coins);
}

}  // namespace lotmerge::Profile
