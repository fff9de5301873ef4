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
    std::int32_t proxy = AabbTree::kNull;
};

std::vector<std::uint32_t> QueryTree(const AabbTree& tree, const Aabb& area, std::uint64_t filter) {
    std::vector<std::uint32_t> found;
    tree.Query(
        filter, [&](const Aabb& b) { return Overlaps(b, area); },
        [&](std::uint32_t payload) { found.push_back(payload); });
    std::sort(found.begin(), found.end());
    return found;
}

// What a correct broad phase must return at least: every live leaf whose own (tight) bounds
// meet the area. It may return more, from the margin.
void ExpectCovers(const AabbTree& tree, const std::vector<Leaf>& leaves, const Aabb& area,
                  std::uint64_t filter) {
    const std::vector<std::uint32_t> found = QueryTree(tree, area, filter);
    for (std::uint32_t i = 0; i < leaves.size(); ++i) {
        const Leaf& leaf = leaves[i];
        const bool live = leaf.proxy != AabbTree::kNull;
        const bool wanted = live && (leaf.filter & filter) != 0 && Overlaps(leaf.box, area);
        const bool got = std::binary_search(found.begin(), found.end(), i);
        if (wanted) {
            EXPECT_TRUE(got) << "leaf " << i << " missed";
        }
        if (!live || (leaf.filter & filter) == 0) {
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
        leaves[i].proxy = tree.Insert(leaves[i].box, i, leaves[i].filter);
    }
    ASSERT_EQ(tree.Validate(), "");
    ASSERT_EQ(tree.LeafCount(), leaves.size());

    for (int round = 0; round < 20; ++round) {
        for (std::uint32_t i = 0; i < leaves.size(); ++i) {
            Leaf& leaf = leaves[i];
            const int op = static_cast<int>(rng() % 10);
            if (leaf.proxy == AabbTree::kNull) {
                if (op < 5) {
                    leaf.box = randomBox();
                    leaf.proxy = tree.Insert(leaf.box, i, leaf.filter);
                }
            } else if (op == 0) {
                tree.Remove(leaf.proxy);
                leaf.proxy = AabbTree::kNull;
            } else if (op < 5) {
                const glm::vec3 d(step(rng), 0.0f, step(rng));
                leaf.box = Aabb{leaf.box.min + d, leaf.box.max + d};
                tree.Update(leaf.proxy, leaf.box);
            } else if (op == 5) {
                leaf.box = randomBox();  // a jump across the map
                tree.Update(leaf.proxy, leaf.box);
            } else if (op == 6) {
                leaf.filter = std::uint64_t{1} << layer(rng);
                tree.SetFilterBits(leaf.proxy, leaf.filter);
            }
        }
        ASSERT_EQ(tree.Validate(), "") << "round " << round;
        for (int q = 0; q < 20; ++q) {
            const Aabb area = randomBox().Expanded(5.0f);
            ExpectCovers(tree, leaves, area, ~std::uint64_t{0});
            ExpectCovers(tree, leaves, area, std::uint64_t{1} << layer(rng));
        }
    }
    // Balanced: the height stays near log2 of the leaf count.
    const double leavesNow = static_cast<double>(tree.LeafCount());
    EXPECT_LE(tree.Height(), static_cast<int>(1.45 * std::log2(leavesNow + 2.0)) + 1);
}

TEST(AabbTreeTest, SmallMovesStayInTheGrownBoundsAndBigOnesMoveTheLeaf) {
    AabbTree tree(0.5f);
    const std::int32_t a = tree.Insert(Aabb{{0, 0, 0}, {1, 1, 1}}, 7, 1);
    tree.Insert(Aabb{{5, 0, 0}, {6, 1, 1}}, 8, 1);
    EXPECT_FALSE(tree.Update(a, Aabb{{0.3f, 0, 0}, {1.3f, 1, 1}}));
    EXPECT_TRUE(tree.Update(a, Aabb{{0.6f, 0, 0}, {1.6f, 1, 1}}));
    EXPECT_EQ(tree.Validate(), "");
}

TEST(AabbTreeTest, ALeafMuchSmallerThanItsGrownBoundsIsRefitted) {
    // Otherwise a collider that shrank would still be found far from where it is.
    AabbTree tree(0.5f);
    const std::int32_t a = tree.Insert(Aabb{{0, 0, 0}, {10, 10, 10}}, 7, 1);
    EXPECT_FALSE(tree.Update(a, Aabb{{1, 1, 1}, {9, 9, 9}}));  // within 4 margins
    EXPECT_TRUE(tree.Update(a, Aabb{{5, 5, 5}, {5.5f, 5.5f, 5.5f}}));
    EXPECT_EQ(tree.FatBounds(a), (Aabb{{4.5f, 4.5f, 4.5f}, {6, 6, 6}}));
    EXPECT_EQ(tree.Payload(a), 7u);
    EXPECT_EQ(tree.Validate(), "");
}

TEST(AabbTreeTest, FilterBitsPruneWholeSubtrees) {
    AabbTree tree;
    for (std::uint32_t i = 0; i < 100; ++i) {
        const glm::vec3 c(static_cast<float>(i), 0, 0);
        tree.Insert(Aabb{c, c + glm::vec3(0.5f)}, i, i == 42 ? 4u : 1u);
    }
    int tested = 0;
    std::vector<std::uint32_t> found;
    tree.Query(
        4u,
        [&](const Aabb&) {
            ++tested;
            return true;
        },
        [&](std::uint32_t p) { found.push_back(p); });
    EXPECT_EQ(found, std::vector<std::uint32_t>{42});
    // Only the path down to the one leaf is looked at.
    EXPECT_LE(tested, tree.Height() + 1);
}

TEST(AabbTreeTest, AVisitReturningFalseStopsTheQuery) {
    AabbTree tree;
    for (std::uint32_t i = 0; i < 10; ++i)
        tree.Insert(Aabb{{0, 0, 0}, {1, 1, 1}}, i, 1);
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
