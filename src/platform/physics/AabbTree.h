#pragma once
// The broad phase: a dynamic bounding-volume tree over collider bounds, kept height-balanced
// by rotations. Leaves hold bounds grown by a margin, so a collider that moves a little needs
// no change to the tree; one that leaves its grown bounds is taken out and put back. Every
// node also keeps the union of its leaves' filter bits, so a query skips subtrees that hold no
// collider on a wanted layer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/physics/Aabb.h"

namespace lotmerge::physics {

class AabbTree {
public:
    static constexpr std::int32_t kNull = -1;

    // `margin`: how far (world units) leaf bounds are grown beyond the collider's bounds.
    explicit AabbTree(float margin = 0.1f) : _margin(margin) {}

    // Adds a leaf; `payload` is handed back by queries. Returns the leaf's proxy.
    std::int32_t Insert(const Aabb& bounds, std::uint32_t payload, std::uint64_t filterBits);
    void Remove(std::int32_t proxy);
    // Takes a collider's new bounds; the leaf is moved only when the bounds left its grown
    // bounds or became much smaller than them. Returns whether the leaf was moved.
    bool Update(std::int32_t proxy, const Aabb& bounds);
    void SetFilterBits(std::int32_t proxy, std::uint64_t filterBits);
    void Clear();

    // Calls visit(payload) for each leaf whose filter bits meet `filter` and whose grown bounds
    // pass overlaps(bounds), in a fixed order for a given tree. `overlaps` may read state that
    // `visit` narrows (a closest-hit query shrinks its range as it goes). A visit that returns
    // bool stops the query by returning false.
    template <typename Overlaps, typename Visit>
    void Query(std::uint64_t filter, Overlaps&& overlaps, Visit&& visit) const;

    const Aabb& FatBounds(std::int32_t proxy) const { return _nodes[proxy].box; }
    std::uint32_t Payload(std::int32_t proxy) const { return _nodes[proxy].payload; }
    // Edges from the root to the deepest leaf; -1 when empty.
    int Height() const { return _root == kNull ? -1 : _nodes[_root].height; }
    std::size_t LeafCount() const { return _leafCount; }
    float Margin() const { return _margin; }

    // Checks links, heights, balance, bounds and filter bits; empty when sound (for tests).
    std::string Validate() const;

private:
    struct Node {
        Aabb box;
        std::uint64_t filter = 0;
        std::int32_t parent = kNull;  // next free node while on the free list
        std::int32_t child1 = kNull;
        std::int32_t child2 = kNull;
        std::int32_t height = 0;  // 0 for a leaf, -1 while free
        std::uint32_t payload = 0;

        bool IsLeaf() const { return child1 == kNull; }
    };

    std::int32_t Allocate();
    void Free(std::int32_t node);
    void InsertLeaf(std::int32_t leaf);
    void RemoveLeaf(std::int32_t leaf);
    void Refit(std::int32_t node);
    std::int32_t Balance(std::int32_t node);
    void ReplaceChild(std::int32_t parent, std::int32_t oldChild, std::int32_t newChild);
    std::string ValidateNode(std::int32_t node, std::size_t& leaves) const;

    std::vector<Node> _nodes;
    std::int32_t _root = kNull;
    std::int32_t _freeList = kNull;
    std::size_t _leafCount = 0;
    float _margin;
};

template <typename Overlaps, typename Visit>
void AabbTree::Query(std::uint64_t filter, Overlaps&& overlaps, Visit&& visit) const {
    if (_root == kNull) return;
    // The tree is balanced, so its height stays far below the fixed stack; the spill vector
    // only guards against the impossible.
    std::array<std::int32_t, 128> stack;
    std::size_t top = 0;
    std::vector<std::int32_t> spill;
    stack[top++] = _root;
    while (top > 0 || !spill.empty()) {
        std::int32_t index;
        if (!spill.empty()) {
            index = spill.back();
            spill.pop_back();
        } else {
            index = stack[--top];
        }
        const Node& node = _nodes[index];
        if ((node.filter & filter) == 0 || !overlaps(node.box)) continue;
        if (node.IsLeaf()) {
            if constexpr (std::is_same_v<decltype(visit(node.payload)), bool>) {
                if (!visit(node.payload)) return;
            } else {
                visit(node.payload);
            }
            continue;
        }
        // Second child first, so the first child is looked at first.
        for (std::int32_t child : {node.child2, node.child1}) {
            if (top < stack.size()) {
                stack[top++] = child;
            } else {
                spill.push_back(child);
            }
        }
    }
}

}  // namespace lotmerge::physics
