#pragma once
// The rate-us bookkeeping kept in the save file: whether the player refused for good, the
// first and second dismissals, the counters since the last dismissal and its time.

#include <cstdint>

namespace lotmerge::Data::RateUs {

struct RateUsData {
    bool RateUsDeniedCompletely = false;
    bool RateUsFirstCancel = false;
    bool RateUsSecondCancel = false;
    std::int32_t RateUsLevels = 0;
    std::int32_t RateUsSessionsPlayed = 0;
    std::int64_t LastCancelTime = 0;  // Unix time, seconds

    friend bool operator==(const RateUsData&, const RateUsData&) = default;
};

}  // namespace lotmerge::Data::RateUs
