#pragma once
// The run's account of coins: what was credited to the profile's balance (landed reward
// coins, completion rewards moved from the unallocated pool) and what was spent from it. For
// the run report; the balance itself lives in the profile.

#include <cstdint>

#include "platform/engine/Saturating.h"

namespace lotmerge::Profile {

class CoinLedger {
public:
    CoinLedger() = delete;

    // Adds a reward's `coins` to the profile's balance (which raises SoftCurrencyChanged) and
    // counts them, and the reward, apart as well: each paid reward lands exactly once.
    static void CreditToBalance(std::int64_t coins);
    // Counts coins credited by other means (moved from the unallocated pool).
    static void Credit(std::int64_t coins) { _credited = engine::SaturatingAdd(_credited, coins); }
    static void Spend(std::int64_t coins) { _spent = engine::SaturatingAdd(_spent, coins); }
    static std::int64_t Credited() { return _credited; }
    static std::int64_t Spent() { return _spent; }
    static std::int64_t RewardsCredited() { return _rewards; }
    static std::int64_t RewardCoinsCredited() { return _rewardCoins; }
    static void Reset() { _credited = _spent = _rewards = _rewardCoins = 0; }

private:
    static inline std::int64_t _credited = 0;
    static inline std::int64_t _spent = 0;
    static inline std::int64_t _rewards = 0;
    static inline std::int64_t _rewardCoins = 0;
};

}  // namespace lotmerge::Profile
