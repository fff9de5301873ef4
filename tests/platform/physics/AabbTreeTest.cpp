#include "platform/physics/AabbTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace lotmerge::physics {
namespace {

struct Leaf {
    Aabb box;
    std::uint64_t filter = 1;
    bool live = false;
};

std::vector<std::uint32_t> QueryTree(const AabbTree& tree, const Aabb& area, std::uint64_t filter) {
    std::vector<std::uint32_t> found;
    tree.Query(
        filter, [&](const Aabb& b) { return Overlaps(b, area); },
        [&](std::uint32_t id) { found.push_back(id); });
    std::sort(found.begin(), found.end());
    return found;
}

// What a correct broad phase must return at least: every live leaf whose own (tight) bounds
// meet the area, and nothing that is not live or not on a wanted layer.
void ExpectCovers(const AabbTree& tree, const std::vector<Leaf>& leaves, const Aabb& area,
                  std::uint64_t filter) {
    const std::vector<std::uint32_t> found = QueryTree(tree, area, filter);
    for (std::uint32_t i = 0; i < leaves.size(); ++i) {
        const Leaf& leaf = leaves[i];
        ASSERT_EQ(tree.Contains(i), leaf.live);
        const bool wanted = leaf.live && (leaf.filter & filter) != 0 && Overlaps(leaf.box, area);
        const bool got = std::binary_search(found.begin(), found.end(), i);
        if (wanted) {
            EXPECT_TRUE(got) << "leaf " << i << " missed";
        }
        if (!leaf.live || (leaf.filter & filter) == 0) {
            EXPECT_FALSE(got) << "leaf " << i << " leaked";
        }
        if (got) {
            // Anything extra is near: a leaf is refitted before its grown bounds reach four
            // margins beyond it.
            EXPECT_TRUE(Overlaps(leaf.box.Expanded(4.0f * tree.Margin()), area)) << "leaf " << i;
        }
    }
}

TEST(AabbTreeTest, RandomInsertsMovesAndRemovesKeepTheTreeSoundAndComplete) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.1f, 3.0f);
    std::uniform_real_distribution<float> step(-0.5f, 0.5f);
    std::uniform_int_distribution<int> layer(0, 7);
    auto randomBox = [&] {
        const glm::vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        const glm::vec3 e(size(rng), size(rng), size(rng));
        return Aabb{c - e, c + e};
    };

    AabbTree tree(0.2f);
    std::vector<Leaf> leaves(3000);
    for (std::uint32_t i = 0; i < leaves.size(); ++i) {
        leaves[i].box = randomBox();
        leaves[i].filter = std::uint64_t{1} << layer(rng);
        tree.Insert(i, leaves[i].box, leaves[i].filter);
        leaves[i].live = true;
    }
    ASSERT_EQ(tree.Validate(), "");
    ASSERT_EQ(tree.LeafCount(), leaves.size());

    for (int round = 0; round < 20; ++round) {
        for (std::uint32_t i = 0; i < leaves.size(); ++i) {
            Leaf& leaf = leaves[i];
            const int op = static_cast<int>(rng() % 10);
            if (!leaf.live) {
                if (op < 5) {
                    leaf.box = randomBox();
                    tree.Insert(i, leaf.box, leaf.filter);
                    leaf.live = true;
                }
            } else if (op == 0) {
                tree.Remove(i);
                leaf.live = false;
            } else if (op < 5) {
                const glm::vec3 d(step(rng), 0.0f, step(rng));
                leaf.box = Aabb{leaf.box.min + d, leaf.box.max + d};
                tree.Update(i, leaf.box);
            } else if (op == 5) {
                leaf.box = randomBox();  // a jump across the map
                tree.Update(i, leaf.box);
            } else if (op == 6) {
                leaf.filter = std::uint64_t{1} << layer(rng);
                tree.SetFilterBits(i, leaf.filter);
            }
        }
        ASSERT_EQ(tree.Validate(), "") << "round " << round;
        for (int q = 0; q < 20; ++q) {
            const Aabb area = randomBox().Expanded(5.0f);
            ExpectCovers(tree, leaves, area, ~std::uint64_t{0});
            ExpectCovers(tree, leaves, area, std::uint64_t{1} << layer(rng));
        }
    }
    // Rotations keep the incrementally changed tree shallow.
    const double leavesNow = static_cast<double>(tree.LeafCount());
    EXPECT_LE(tree.Depth(), static_cast<int>(2.5 * std::log2(leavesNow)));

    // A rebuild keeps every leaf and answers the same.
    tree.Rebuild();
    ASSERT_EQ(tree.Validate(), "");
    for (int q = 0; q < 20; ++q)
        ExpectCovers(tree, leaves, randomBox().Expanded(5.0f), ~0ull);
    EXPECT_LE(tree.Depth(), static_cast<int>(2.0 * std::log2(leavesNow)));
}

// Leaves that arrive in order along a line (a road of parking spots) are the classic way to
// grow a chain; the tree must stay shallow and sound anyway.
TEST(AabbTreeTest, LeavesInsertedInOrderStayShallow) {
    AabbTree tree;
    for (std::uint32_t i = 0; i < 4000; ++i) {
        const glm::vec3 c(static_cast<float>(i) * 2.0f, 0, 0);
        tree.Insert(i, Aabb{c, c + glm::vec3(1)}, 1);
        if (i % 500 == 0) {
            ASSERT_EQ(tree.Validate(), "") << i;
        }
    }
    EXPECT_LE(tree.Depth(), 2 * 12);
    for (std::uint32_t i = 0; i < 4000; i += 2)
        tree.Remove(i);
    ASSERT_EQ(tree.Validate(), "");
    EXPECT_EQ(tree.LeafCount(), 2000u);
    EXPECT_LE(tree.Depth(), 2 * 11);
}

TEST(AabbTreeTest, SmallMovesStayInTheGrownBoundsAndBigOnesMoveTheLeaf) {
    AabbTree tree(0.5f);
    tree.Insert(7, Aabb{{0, 0, 0}, {1, 1, 1}}, 1);
    tree.Insert(8, Aabb{{5, 0, 0}, {6, 1, 1}}, 1);
    EXPECT_FALSE(tree.Update(7, Aabb{{0.3f, 0, 0}, {1.3f, 1, 1}}));
    EXPECT_TRUE(tree.Update(7, Aabb{{0.6f, 0, 0}, {1.6f, 1, 1}}));
    EXPECT_NEAR(tree.FatBounds(7).min.x, 0.1f, 1e-6f);
    EXPECT_NEAR(tree.FatBounds(7).max.x, 2.1f, 1e-6f);
    EXPECT_EQ(tree.Validate(), "");
}

TEST(AabbTreeTest, AMovingLeafIsGrownAheadOfItsMotionButNotWithoutLimit) {
    AabbTree tree(0.1f);
    tree.Insert(0, Aabb{{0, 0, 0}, {1, 1, 1}}, 1);
    // A step of 0.2 along z: the leaf reaches 4 steps ahead, capped at three margins.
    ASSERT_TRUE(tree.Update(0, Aabb{{0, 0, 0.2f}, {1, 1, 1.2f}}, {0, 0, 0.2f}));
    EXPECT_NEAR(tree.FatBounds(0).max.z, 1.2f + 0.1f + 0.3f, 1e-5f);
    EXPECT_NEAR(tree.FatBounds(0).min.z, 0.2f - 0.1f, 1e-5f);
    // The next steps stay inside and touch nothing.
    EXPECT_FALSE(tree.Update(0, Aabb{{0, 0, 0.4f}, {1, 1, 1.4f}}, {0, 0, 0.2f}));
    // A jump across the map leaves no long box behind it.
    ASSERT_TRUE(tree.Update(0, Aabb{{0, 0, 500}, {1, 1, 501}}, {0, 0, 499.6f}));
    EXPECT_NEAR(tree.FatBounds(0).max.z, 501.4f, 1e-3f);
    EXPECT_NEAR(tree.FatBounds(0).min.z, 499.9f, 1e-3f);
}

// The point of the broad phase: on a big map a small query looks at a few dozen boxes, however
// the tree was built.
TEST(AabbTreeTest, ASmallQueryOnATenThousandLeafMapLooksOnlyNearby) {
    AabbTree incremental;
    std::mt19937 rng(9);
    std::vector<std::uint32_t> order(10000);
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    auto boxOf = [](std::uint32_t i) {
        const glm::vec3 c(static_cast<float>(i % 100) * 6.0f, 0,
                          static_cast<float>(i / 100) * 6.0f);
        return Aabb{c, c + glm::vec3(1.5f)};
    };
    for (std::uint32_t i : order)
        incremental.Insert(i, boxOf(i), 1);
    AabbTree rebuilt;
    for (std::uint32_t i = 0; i < order.size(); ++i)
        rebuilt.Insert(i, boxOf(i), 1);
    rebuilt.Rebuild();
    for (const AabbTree* tree : {&incremental, &rebuilt}) {
        int tested = 0;
        int found = 0;
        for (int q = 0; q < 100; ++q) {
            const glm::vec3 c(static_cast<float>(q * 37 % 600), 0,
                              static_cast<float>(q * 53 % 600));
            const Aabb area{c - glm::vec3(2), c + glm::vec3(2)};
            tree->Query(
                1,
                [&](const Aabb& b) {
                    ++tested;
                    return Overlaps(b, area);
                },
                [&](std::uint32_t) { ++found; });
        }
        EXPECT_GT(found, 0);
        EXPECT_LT(tested / 100, 80) << (tree == &rebuilt ? "rebuilt" : "incremental");
    }
}

TEST(AabbTreeTest, ALeafMuchSmallerThanItsGrownBoundsIsRefitted) {
    // Otherwise a collider that shrank would still be found far from where it is.
    AabbTree tree(0.5f);
    tree.Insert(0, Aabb{{0, 0, 0}, {10, 10, 10}}, 1);
    EXPECT_FALSE(tree.Update(0, Aabb{{1, 1, 1}, {9, 9, 9}}));  // within 4 margins
    EXPECT_TRUE(tree.Update(0, Aabb{{5, 5, 5}, {5.5f, 5.5f, 5.5f}}));
    EXPECT_EQ(tree.FatBounds(0), (Aabb{{4.5f, 4.5f, 4.5f}, {6, 6, 6}}));
    EXPECT_EQ(tree.Validate(), "");
}

TEST(AabbTreeTest, FilterBitsPruneWholeSubtrees) {
    AabbTree tree;
    for (std::uint32_t i = 0; i < 100; ++i) {
        const glm::vec3 c(static_cast<float>(i), 0, 0);
        tree.Insert(i, Aabb{c, c + glm::vec3(0.5f)}, i == 42 ? 4u : 1u);
    }
    int tested = 0;
    std::vector<std::uint32_t> found;
    tree.Query(
        4u,
        [&](const Aabb&) {
            ++tested;
            return true;
        },
        [&](std::uint32_t id) { found.push_back(id); });
    EXPECT_EQ(found, std::vector<std::uint32_t>{42});
    // Only the bounds on the path down to the one leaf are looked at.
    EXPECT_LE(tested, tree.Depth());
}

TEST(AabbTreeTest, OrderedQueriesVisitNearerSubtreesFirstAndHonourTheLimit) {
    AabbTree tree(0.0f);
    for (std::uint32_t i = 0; i < 200; ++i) {
        const glm::vec3 c(static_cast<float>((i * 37) % 200), 0, 0);  // shuffled along x
        tree.Insert(i, Aabb{c, c + glm::vec3(0.5f)}, 1);
    }
    // Entry along +x from x = -1: the box's min x + 1.
    auto entry = [](const Aabb& b) { return std::max(0.0f, b.min.x + 1.0f); };
    float limit = 1000.0f;
    std::vector<float> seen;
    tree.QueryOrdered(1, entry, limit, [&](std::uint32_t id) {
        seen.push_back(static_cast<float>((id * 37) % 200));
        limit = std::min(limit, seen.back() + 1.0f);  // a closest-hit query
    });
    // The very first leaf visited is the nearest, so the limit prunes everything after it.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(AabbTreeTest, AVisitReturningFalseStopsTheQuery) {
    AabbTree tree;
    for (std::uint32_t i = 0; i < 10; ++i)
        tree.Insert(i, Aabb{{0, 0, 0}, {1, 1, 1}}, 1);
    int visits = 0;
    tree.Query(
        1, [](const Aabb&) { return true; },
        [&](std::uint32_t) {
            ++visits;
            return visits < 3;
        });
    EXPECT_EQ(visits, 3);
}

}  // namespace
}  // namespace lotmerge::physics
