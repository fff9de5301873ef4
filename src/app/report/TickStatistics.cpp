#include "app/report/TickStatistics.h"

#include <algorithm>
#include <cmath>

namespace lotmerge::app {

namespace {

// Bucket i holds durations in [kLow * kGrowth^i, kLow * kGrowth^(i+1)); the first also holds
// everything below, the last everything above (1e-3 us .. about 1e8 us).
constexpr double kLow = 1e-3;
constexpr double kGrowth = 1.01;
constexpr std::size_t kBuckets = 2600;

std::size_t BucketOf(double micros) {
    if (!(micros > kLow)) return 0;
    const double i = std::floor(std::log(micros / kLow) / std::log(kGrowth));
    return std::min(static_cast<std::size_t>(i), kBuckets - 1);
}

// The middle of a bucket (geometric), so the error stays within half a bucket either way.
double BucketValue(std::size_t i) {
    return kLow * std::pow(kGrowth, static_cast<double>(i) + 0.5);
}

}  // namespace

TickStatistics::TickStatistics() : _buckets(kBuckets, 0) {}

void TickStatistics::Add(double micros) {
    ++_buckets[BucketOf(micros)];
    ++_count;
    _last = micros;
    _max = _count == 1 ? micros : std::max(_max, micros);
}

double TickStatistics::Quantile(double q) const {
    const auto rank = std::max<std::size_t>(
        static_cast<std::size_t>(std::ceil(q * static_cast<double>(_count))), 1);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < _buckets.size(); ++i) {
        seen += _buckets[i];
        if (seen >= rank) return std::min(BucketValue(i), _max);
    }
    return _max;
}

TickStatistics::Summary TickStatistics::Summarise() const {
    if (_count == 0) return {};
    return {Quantile(0.5), Quantile(0.99), _max};
}

}  // namespace lotmerge::app
