/*
 * Checks that seeded draws can be replayed and stay within their documented bounds, for separate
 * generators as well as the global one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random/Random.h"

namespace lotmerge::randomtest {

TEST(Random, SameSeedReplaysTheSameDraws) {
    random::Generator a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 100; ++i) {
        da.push_back(a.Range(0, 1000));
        db.push_back(b.Range(0, 1000));
        dc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatRangesReachBoth) {
    random::Generator g(7);
    std::set<int> seen;
    // With five possible values, 2000 draws make a missing one practically impossible, so the
    // exact set can be compared.
    for (int i = 0; i < 2000; ++i) {
        const int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(g.Range(5, 5), 5);  // empty range: the lower bound
    for (int i = 0; i < 2000; ++i) {
        const float f = g.Range(-0.02f, 0.02f);
        ASSERT_GE(f, -0.02f);
        ASSERT_LE(f, 0.02f);
    }
    // Values spread over the whole of [0, 1].
    float lo = 1.0f, hi = 0.0f;
    // About 20 of 200000 even draws fall within 1e-4 of either end, and the fixed seed makes the
    // outcome repeatable.
    for (int i = 0; i < 200000; ++i) {
        const float v = g.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(Random, GlobalGeneratorIsSeedable) {
    random::Seed(99);
    // The range is wide enough that two equal draws point to the reseeding and not to chance.
    const int first = random::Range(0, 1 << 30);
    random::Seed(99);
    EXPECT_EQ(random::Range(0, 1 << 30), first);
}

}  // namespace lotmerge::randomtest
