#pragma once
// Wall-clock durations of the run's frames, in microseconds, and their summary for the report.
// Measured by the front end only; nothing of the game reads these.
//
// Durations are kept in logarithmic buckets 1 % wide, so a run of any length uses the same
// small memory; the median and the 99th percentile are exact to within 1 %, the maximum and
// the last value exactly.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lotmerge::app {

class TickStatistics {
public:
    struct Summary {
        double median = 0.0;
        double p99 = 0.0;
        double max = 0.0;
    };

    TickStatistics();
    void Add(double micros);
    std::size_t Count() const { return _count; }
    double Last() const { return _last; }

    // Nearest-rank percentiles (the sample at or above the quantile); all zero when empty.
    Summary Summarise() const;

private:
    double Quantile(double q) const;

    std::vector<std::uint64_t> _buckets;
    std::size_t _count = 0;
    double _last = 0.0;
    double _max = 0.0;
};

}  // namespace lotmerge::app
