#pragma once
// The broad phase: a bounding-volume tree over collider bounds. Each inner node holds the
// bounds and filter bits of both its children, so one node read tests two boxes and a leaf is
// never read on the way down. Leaves hold bounds grown by a margin, so a collider that moves a
// little needs no change to the tree; one that leaves its grown bounds is taken out and put
// back. Inserts pick their place by the surface-area heuristic and the path above is improved
// by tree rotations; the whole tree is rebuilt top-down (binned surface-area heuristic) each
// time it has doubled in size since the last build, or on request (after a level is loaded).
// Filter bits (the union over a subtree) let a query skip subtrees with no wanted layer.
//
// Leaves are named by the caller's ids (small dense integers, the collider indices).
// Everything is deterministic: the same calls give the same tree and the same visit order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/physics/Aabb.h"

namespace lotmerge::physics {

class AabbTree {
public:
    // `margin`: how far (world units) leaf bounds are grown beyond the collider's bounds.
    explicit AabbTree(float margin = 0.1f) : _margin(margin) {}

    // Adds leaf `id` (not in the tree yet) for `bounds`.
    void Insert(std::uint32_t id, const Aabb& bounds, std::uint64_t filterBits);
    void Remove(std::uint32_t id);
    // Takes a collider's new bounds and how far it moved since the last update; the leaf is
    // moved only when the bounds left its grown bounds or became much smaller than them.
    // Returns whether the leaf was moved.
    bool Update(std::uint32_t id, const Aabb& bounds,
                const glm::vec3& displacement = glm::vec3(0.0f));
    void SetFilterBits(std::uint32_t id, std::uint64_t filterBits);
    // Rebuilds the tree top-down from its leaves (a best-quality tree for static maps).
    void Rebuild();
    void Clear();

    bool Contains(std::uint32_t id) const { return id < _leaves.size() && _leaves[id].inTree; }
    const Aabb& FatBounds(std::uint32_t id) const { return _leaves[id].fat; }
    std::size_t LeafCount() const { return _leafCount; }
    float Margin() const { return _margin; }
    // Edges from the root to the deepest leaf; -1 when empty. Walks the tree (tests only).
    int Depth() const;

    // Calls visit(id) for each leaf whose filter bits meet `filter` and whose grown bounds
    // pass overlaps(bounds). A visit that returns bool stops the query by returning false.
    template <typename Overlaps, typename Visit>
    void Query(std::uint64_t filter, Overlaps&& overlaps, Visit&& visit) const;

    // Like Query for casts: entry(bounds) gives the distance at which the cast enters the
    // bounds (infinity for a miss). Subtrees are visited nearer first and skipped once their
    // entry lies beyond `limit`, which `visit` may lower as it finds hits.
    template <typename Entry, typename Visit>
    void QueryOrdered(std::uint64_t filter, Entry&& entry, const float& limit, Visit&& visit) const;

    // Checks links, bounds and filter bits; empty when sound (for tests).
    std::string Validate() const;

private:
    // A child reference: an inner node index (>= 0), or a leaf id encoded as -(id + 1).
    using Ref = std::int32_t;
    static constexpr Ref kNone = std::numeric_limits<Ref>::min();
    static constexpr std::int32_t kNoNode = -1;

    static bool IsLeaf(Ref r) { return r < 0; }
    static Ref LeafRef(std::uint32_t id) { return -static_cast<Ref>(id) - 1; }
    static std::uint32_t LeafId(Ref r) { return static_cast<std::uint32_t>(-(r + 1)); }

    struct Node {
        std::array<Aabb, 2> box;
        std::array<std::uint64_t, 2> filter{};
        std::array<Ref, 2> child{};
        std::int32_t parent = kNoNode;  // next free node while on the free list
        std::uint8_t slot = 0;          // which child of the parent this node is
    };
    struct Leaf {
        Aabb fat;
        std::uint64_t filter = 0;
        std::int32_t parent = kNoNode;
        std::uint8_t slot = 0;
        bool inTree = false;
    };

    std::int32_t Allocate();
    void Free(std::int32_t node);
    Aabb BoxOf(Ref r) const;
    std::uint64_t FilterOf(Ref r) const;
    void SetParent(Ref r, std::int32_t parent, std::uint8_t slot);
    void InsertLeaf(std::uint32_t id);
    void RemoveLeaf(std::uint32_t id);
    // Walks from `node` to the root, improving each node by a rotation and refitting the
    // bounds and filter bits its parent keeps for it.
    void Refit(std::int32_t node);
    void Rotate(std::int32_t node);
    Ref Build(std::uint32_t* ids, std::size_t count, std::int32_t parent, std::uint8_t slot);
    std::string ValidateRef(Ref r, std::int32_t parent, std::uint8_t slot,
                            std::size_t& leaves) const;

    std::vector<Node> _nodes;
    std::vector<Leaf> _leaves;
    Ref _root = kNone;
    std::int32_t _freeList = kNoNode;
    std::size_t _leafCount = 0;
    std::size_t _builtCount = 0;  // leaves at the last rebuild
    float _margin;
};

namespace detail {
// A traversal stack that lives on the call stack and spills to the heap only past its size,
// which a sound tree of any practical size never reaches.
template <typename T>
class TraversalStack {
public:
    void Push(const T& v) {
        if (_top < _fixed.size()) {
            _fixed[_top++] = v;
        } else {
            _spill.push_back(v);
        }
    }
    bool Empty() const { return _top == 0 && _spill.empty(); }
    T Pop() {
        if (!_spill.empty()) {
            T v = _spill.back();
            _spill.pop_back();
            return v;
        }
        return _fixed[--_top];
    }

private:
    std::array<T, 64> _fixed;
    std::size_t _top = 0;
    std::vector<T> _spill;
};

template <typename Visit>
bool CallVisit(Visit& visit, std::uint32_t id) {
    if constexpr (std::is_same_v<decltype(visit(id)), bool>) {
        return visit(id);
    } else {
        visit(id);
        return true;
    }
}
}  // namespace detail

template <typename Overlaps, typename Visit>
void AabbTree::Query(std::uint64_t filter, Overlaps&& overlaps, Visit&& visit) const {
    if (_root == kNone) return;
    if (IsLeaf(_root)) {
        const Leaf& leaf = _leaves[LeafId(_root)];
        if ((leaf.filter & filter) != 0 && overlaps(leaf.fat)) {
            detail::CallVisit(visit, LeafId(_root));
        }
        return;
    }
    detail::TraversalStack<std::int32_t> stack;
    stack.Push(_root);
    while (!stack.Empty()) {
        const Node& node = _nodes[stack.Pop()];
        for (int s = 0; s < 2; ++s) {
            if ((node.filter[s] & filter) == 0 || !overlaps(node.box[s])) continue;
            const Ref c = node.child[s];
            if (IsLeaf(c)) {
                if (!detail::CallVisit(visit, LeafId(c))) return;
            } else {
                stack.Push(c);
            }
        }
    }
}

template <typename Entry, typename Visit>
void AabbTree::QueryOrdered(std::uint64_t filter, Entry&& entry, const float& limit,
                            Visit&& visit) const {
    constexpr float kMiss = std::numeric_limits<float>::infinity();
    if (_root == kNone) return;
    if (IsLeaf(_root)) {
        const Leaf& leaf = _leaves[LeafId(_root)];
        if ((leaf.filter & filter) != 0 && entry(leaf.fat) <= limit) {
            detail::CallVisit(visit, LeafId(_root));
        }
        return;
    }
    struct Pending {
        std::int32_t node;
        float t;
    };
    detail::TraversalStack<Pending> stack;
    stack.Push({_root, 0.0f});
    while (!stack.Empty()) {
        const Pending p = stack.Pop();
        if (p.t > limit) continue;
        const Node& node = _nodes[p.node];
        const float t0 = (node.filter[0] & filter) != 0 ? entry(node.box[0]) : kMiss;
        const float t1 = (node.filter[1] & filter) != 0 ? entry(node.box[1]) : kMiss;
        const int nearSlot = t1 < t0 ? 1 : 0;
        const float tNear = nearSlot == 0 ? t0 : t1;
        const float tFar = nearSlot == 0 ? t1 : t0;
        const Ref nearRef = node.child[nearSlot];
        const Ref farRef = node.child[1 - nearSlot];
        // Leaves are visited at once, the nearer first; inner nodes go on the stack with the
        // nearer on top.
        if (tNear <= limit && IsLeaf(nearRef)) {
            if (!detail::CallVisit(visit, LeafId(nearRef))) return;
        }
        if (tFar <= limit) {
            if (IsLeaf(farRef)) {
                if (!detail::CallVisit(visit, LeafId(farRef))) return;
            } else {
                stack.Push({farRef, tFar});
            }
        }
        if (tNear <= limit && !IsLeaf(nearRef)) stack.Push({nearRef, tNear});
    }
}

}  // namespace lotmerge::physics
