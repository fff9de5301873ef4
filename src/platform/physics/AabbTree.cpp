/*
 * Keeps a binary tree of grown leaf boxes in index-linked arrays, changed leaf by leaf or built
 * afresh. Adding or moving a leaf walks down by area cost, splices in a new inner node and then
 * refits upwards, rotating nodes on the way; taking one out puts its sibling in the parent's place
 * and refits from there. Each parent holds copies of its children's boxes and filter bits, so a
 * change below must be carried up until the copies agree again. Leaves point back to their parent
 * and slot, which lets removal and filter changes start at the leaf without a search.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>
#include <string>

namespace lotmerge::physics {

namespace {

constexpr int kBins = 16;
// Trees are rebuilt when they have doubled, but not while they are tiny.
constexpr std::size_t kMinRebuild = 64;

}  // namespace

std::int32_t AabbTree::Allocate() {
    // Freed nodes are chained through their parent field. The link must be read before the node is
    // reset, or the rest of the chain would be lost.
    if (_freeList != kNoNode) {
        const std::int32_t node = _freeList;
        _freeList = _nodes[node].parent;
        _nodes[node] = Node{};
        return node;
    }
    // Growing the array may move every node, so a Node reference taken before this call must not
    // be used after it.
    _nodes.emplace_back();
    return static_cast<std::int32_t>(_nodes.size() - 1);
}

void AabbTree::Free(std::int32_t node) {
    _nodes[node].parent = _freeList;
    _freeList = node;
}

Aabb AabbTree::BoxOf(Ref r) const {
    if (IsLeaf(r)) return _leaves[LeafId(r)].fat;
    const Node& n = _nodes[r];
    return Union(n.box[0], n.box[1]);
}

std::uint64_t AabbTree::FilterOf(Ref r) const {
    if (IsLeaf(r)) return _leaves[LeafId(r)].filter;
    const Node& n = _nodes[r];
    return n.filter[0] | n.filter[1];
}

// Sets only the link from child to parent. The caller writes the parent's child, box and filter
// entries, and both directions must agree before the next walk up.
void AabbTree::SetParent(Ref r, std::int32_t parent, std::uint8_t slot) {
    if (IsLeaf(r)) {
        Leaf& leaf = _leaves[LeafId(r)];
        leaf.parent = parent;
        leaf.slot = slot;
    } else {
        _nodes[r].parent = parent;
        _nodes[r].slot = slot;
    }
}

void AabbTree::Clear() {
    _nodes.clear();
    _leaves.clear();
    _root = kNone;
    _freeList = kNoNode;
    _leafCount = 0;
    _builtCount = 0;
}

void AabbTree::Insert(std::uint32_t id, const Aabb& bounds, std::uint64_t filterBits) {
    if (id >= _leaves.size()) _leaves.resize(static_cast<std::size_t>(id) + 1);
    Leaf& leaf = _leaves[id];
    leaf.fat = bounds.Expanded(_margin);
    leaf.filter = filterBits;
    leaf.inTree = true;
    // Counted before the rebuild check, so the new leaf is part of it. With only inserts from an
    // empty tree, rebuilds come at 64, 128 and 256 leaves.
    ++_leafCount;
    InsertLeaf(id);
    if (_leafCount >= kMinRebuild && _leafCount >= 2 * _builtCount) Rebuild();
}

void AabbTree::Remove(std::uint32_t id) {
    RemoveLeaf(id);
    _leaves[id].inTree = false;
    --_leafCount;
    // Lowers the mark along with the tree, so doubling is measured from its smallest size since
    // the build. Built at 128 and shrunk to 40, it is rebuilt at 80 leaves rather than 256.
    _builtCount = std::min(_builtCount, _leafCount);
}

bool AabbTree::Update(std::uint32_t id, const Aabb& bounds, const glm::vec3& displacement) {
    const Aabb& fat = _leaves[id].fat;
    // The second test catches a box that has become too loose, such as after a collider shrinks or
    // stops. Its four margins match the most that is added below on one side: one margin plus a
    // lead of up to three. A larger lead cap alone would make resting colliders be reinserted on
    // each update.
    if (fat.Contains(bounds) && bounds.Expanded(4.0f * _margin).Contains(fat)) return false;
    RemoveLeaf(id);
    // Grown further ahead of a moving collider, so that it stays inside for a few more moves;
    // the lead is capped, so a jump across the map does not leave a huge box behind.
    Aabb grown = bounds.Expanded(_margin);
    const float cap = 3.0f * _margin;
    for (int i = 0; i < 3; ++i) {
        // With a margin of 0.1, a move of 0.05 gives a lead of 0.2, while a move of 0.2 asks for
        // 0.8 and gets 0.3. Only the side facing the motion is extended.
        const float lead = std::clamp(4.0f * displacement[i], -cap, cap);
        (lead < 0.0f ? grown.min[i] : grown.max[i]) += lead;
    }
    _leaves[id].fat = grown;
    InsertLeaf(id);
    return true;
}

void AabbTree::SetFilterBits(std::uint32_t id, std::uint64_t filterBits) {
    Leaf& leaf = _leaves[id];
    leaf.filter = filterBits;
    // A leaf that is the root, or is not linked at all, has no parent holding a copy of its bits.
    if (leaf.parent == kNoNode) return;
    _nodes[leaf.parent].filter[leaf.slot] = filterBits;
    // Recomputes the union at each level instead of only adding bits, so that cleared bits also
    // disappear from the ancestors.
    for (std::int32_t n = leaf.parent; _nodes[n].parent != kNoNode; n = _nodes[n].parent) {
        const Node& node = _nodes[n];
        _nodes[node.parent].filter[node.slot] = node.filter[0] | node.filter[1];
    }
}

void AabbTree::InsertLeaf(std::uint32_t id) {
    const Ref leafRef = LeafRef(id);
    const Aabb leafBox = _leaves[id].fat;
    if (_root == kNone) {
        _root = leafRef;
        SetParent(leafRef, kNoNode, 0);
        return;
    }
    // Walk down to the sibling that adds the least surface (the usual area heuristic).
    Ref index = _root;
    Aabb indexBox = BoxOf(_root);
    std::int32_t parent = kNoNode;
    std::uint8_t slot = 0;
    while (!IsLeaf(index)) {
        const Node& n = _nodes[index];
        const float area = indexBox.HalfArea();
        const float combined = Union(indexBox, leafBox).HalfArea();
        // Cost of pairing the leaf with this whole subtree: the new parent's area, doubled. The
        // inheritance term is what the ancestors grow by if the leaf goes further down instead.
        const float cost = 2.0f * combined;
        const float inheritance = 2.0f * (combined - area);
        float childCost[2];
        for (int s = 0; s < 2; ++s) {
            const float grown = Union(leafBox, n.box[s]).HalfArea();
            // A leaf child would get a new parent of the full joined area, while an inner child
            // only grows. Take a 2x1x1 node over two unit cubes, and a new cube equal to the
            // first: stopping costs 10, the children cost 3 and 5, so the walk enters the first.
            childCost[s] = (IsLeaf(n.child[s]) ? grown : grown - n.box[s].HalfArea()) + inheritance;
        }
        if (cost < childCost[0] && cost < childCost[1]) break;
        const std::uint8_t s = childCost[0] <= childCost[1] ? 0 : 1;
        parent = index;
        slot = s;
        indexBox = n.box[s];
        index = n.child[s];
    }

    const std::uint64_t indexFilter = FilterOf(index);
    const std::int32_t fresh = Allocate();
    // Taken only after Allocate, which may have moved the array. The sibling's box and filter were
    // copied by value beforehand.
    Node& n = _nodes[fresh];
    n.child = {index, leafRef};
    n.box = {indexBox, leafBox};
    n.filter = {indexFilter, _leaves[id].filter};
    n.parent = parent;
    n.slot = slot;
    SetParent(index, fresh, 0);
    SetParent(leafRef, fresh, 1);
    if (parent == kNoNode) {
        _root = fresh;
    } else {
        // Only the link is replaced here. The parent's box and filter for this slot still describe
        // the old subtree until Refit starts at the new node and updates them.
        _nodes[parent].child[slot] = fresh;
    }
    Refit(fresh);
}

// Unlinks the leaf but leaves inTree and the leaf count alone, because Update calls this just
// before putting the same leaf back.
void AabbTree::RemoveLeaf(std::uint32_t id) {
    Leaf& leaf = _leaves[id];
    if (_root == LeafRef(id)) {
        _root = kNone;
        leaf.parent = kNoNode;
        return;
    }
    const std::int32_t p = leaf.parent;
    const std::uint8_t keep = static_cast<std::uint8_t>(1 - leaf.slot);
    const Node& pn = _nodes[p];
    const Ref sibling = pn.child[keep];
    const Aabb siblingBox = pn.box[keep];
    const std::uint64_t siblingFilter = pn.filter[keep];
    // Read before Free, which overwrites the node's parent field with the free-list link.
    const std::int32_t grand = pn.parent;
    const std::uint8_t grandSlot = pn.slot;
    if (grand == kNoNode) {
        _root = sibling;
        SetParent(sibling, kNoNode, 0);
    } else {
        Node& g = _nodes[grand];
        g.child[grandSlot] = sibling;
        g.box[grandSlot] = siblingBox;
        g.filter[grandSlot] = siblingFilter;
        SetParent(sibling, grand, grandSlot);
    }
    Free(p);
    leaf.parent = kNoNode;
    if (grand != kNoNode) Refit(grand);
}

void AabbTree::Refit(std::int32_t node) {
    while (node != kNoNode) {
        // A rotation rearranges what lies below this node but keeps the union of its boxes and
        // filter bits, so the comparison with the parent's copy is still valid afterwards.
        Rotate(node);
        const Node& n = _nodes[node];
        if (n.parent == kNoNode) return;
        Node& p = _nodes[n.parent];
        const Aabb box = Union(n.box[0], n.box[1]);
        const std::uint64_t filter = n.filter[0] | n.filter[1];
        // Nothing above changes once a parent's view of its child stays the same.
        if (p.box[n.slot] == box && p.filter[n.slot] == filter) return;
        p.box[n.slot] = box;
        p.filter[n.slot] = filter;
        node = n.parent;
    }
}

// Swaps a child of `a` with a grandchild, or two grandchildren, when that shrinks the surface
// of a's children (a's own bounds stay the same). Keeps incrementally built trees close to a
// freshly built one.
void AabbTree::Rotate(std::int32_t ia) {
    Node& a = _nodes[ia];
    float bestGain = 0.0f;
    int best = -1;  // 0..3: child (1 - s) with grandchild (s, g); 4..7: grandchildren
    float area[2];
    for (int s = 0; s < 2; ++s)
        area[s] = a.box[s].HalfArea();
    for (int s = 0; s < 2; ++s) {
        if (IsLeaf(a.child[s])) continue;
        const Node& b = _nodes[a.child[s]];
        const Aabb& other = a.box[1 - s];
        for (int g = 0; g < 2; ++g) {
            // Grandchild g moves up and the other child takes its place. Both keep their own
            // boxes, so their areas cancel out and only the box of child s changes.
            const float gain = area[s] - Union(other, b.box[1 - g]).HalfArea();
            if (gain > bestGain) {
                bestGain = gain;
                best = s * 2 + g;
            }
        }
    }
    if (!IsLeaf(a.child[0]) && !IsLeaf(a.child[1])) {
        const Node& b = _nodes[a.child[0]];
        const Node& c = _nodes[a.child[1]];
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const float after = Union(c.box[j], b.box[1 - i]).HalfArea() +
                                    Union(b.box[i], c.box[1 - j]).HalfArea();
                const float gain = area[0] + area[1] - after;
                // The strict comparison, starting from zero, leaves the tree as it is on a tie, so
                // equal boxes are not swapped back and forth.
                if (gain > bestGain) {
                    bestGain = gain;
                    best = 4 + i * 2 + j;
                }
            }
        }
    }
    if (best < 0) return;

    // Exchanges child `sx` of node x with child `sy` of node y, refitting nothing.
    auto exchange = [&](std::int32_t x, int sx, std::int32_t y, int sy) {
        Node& nx = _nodes[x];
        Node& ny = _nodes[y];
        std::swap(nx.child[sx], ny.child[sy]);
        std::swap(nx.box[sx], ny.box[sy]);
        std::swap(nx.filter[sx], ny.filter[sy]);
        // After the swap each slot names the subtree that just arrived, so these calls point both
        // moved subtrees at their new parents.
        SetParent(nx.child[sx], x, static_cast<std::uint8_t>(sx));
        SetParent(ny.child[sy], y, static_cast<std::uint8_t>(sy));
    };
    auto refitSlot = [&](int s) {
        const Node& b = _nodes[a.child[s]];
        a.box[s] = Union(b.box[0], b.box[1]);
        a.filter[s] = b.filter[0] | b.filter[1];
    };
    if (best < 4) {
        // Undoes the encoding above: 2 means s = 1 and g = 0. In the other branch, 6 means i = 1
        // and j = 0.
        const int s = best / 2;
        const int g = best % 2;
        exchange(ia, 1 - s, a.child[s], g);
        // Slot 1 - s received its box and filter in the exchange; only child s has new contents to
        // sum up.
        refitSlot(s);
    } else {
        const int i = (best - 4) / 2;
        const int j = (best - 4) % 2;
        exchange(a.child[0], i, a.child[1], j);
        refitSlot(0);
        refitSlot(1);
    }
}

void AabbTree::Rebuild() {
    std::vector<std::uint32_t> ids;
    ids.reserve(_leafCount);
    for (std::uint32_t id = 0; id < _leaves.size(); ++id) {
        if (_leaves[id].inTree) ids.push_back(id);
    }
    // Every parent link in the leaves is stale from here until Build sets it again through
    // SetParent.
    _nodes.clear();
    _freeList = kNoNode;
    _root = kNone;
    _builtCount = ids.size();
    if (ids.empty()) return;
    // A binary tree over n leaves has n - 1 inner nodes, so the array does not grow during the
    // build.
    _nodes.reserve(ids.size());
    _root = Build(ids.data(), ids.size(), kNoNode, 0);
}

// Top-down build by the binned surface-area heuristic over leaf centres. Nodes are allocated
// in depth-first order, so a subtree lies close together in memory.
AabbTree::Ref AabbTree::Build(std::uint32_t* ids, std::size_t count, std::int32_t parent,
                              std::uint8_t slot) {
    if (count == 1) {
        SetParent(LeafRef(ids[0]), parent, slot);
        return LeafRef(ids[0]);
    }
    glm::vec3 cmin(std::numeric_limits<float>::infinity());
    glm::vec3 cmax(-std::numeric_limits<float>::infinity());
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 c = _leaves[ids[i]].fat.Center();
        cmin = glm::min(cmin, c);
        cmax = glm::max(cmax, c);
    }
    const glm::vec3 extent = cmax - cmin;
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Used as it stands when all centres coincide and no axis can separate them; halving the list
    // still keeps the depth low.
    std::size_t mid = count / 2;
    auto centre = [&](std::uint32_t id) { return _leaves[id].fat.Center()[axis]; };
    if (extent[axis] > 0.0f) {
        const float scale = static_cast<float>(kBins) / extent[axis];
        auto binOf = [&](std::uint32_t id) {
            // The largest centre would land one past the end. With centres from 0 to 8 the scale
            // is 2, so 3 goes to bin 6, and 8 gives 16, which is held to 15.
            return std::min(kBins - 1, static_cast<int>((centre(id) - cmin[axis]) * scale));
        };
        std::array<Aabb, kBins> binBox;
        std::array<std::size_t, kBins> binCount{};
        for (std::size_t i = 0; i < count; ++i) {
            const int b = binOf(ids[i]);
            const Aabb& box = _leaves[ids[i]].fat;
            // The first box replaces the default one, which sits at the origin and would otherwise
            // stretch the union.
            binBox[b] = binCount[b] == 0 ? box : Union(binBox[b], box);
            ++binCount[b];
        }
        // Cost of splitting after bin k: area times count on each side.
        std::array<float, kBins> rightCost{};
        Aabb acc;
        std::size_t n = 0;
        for (int k = kBins - 1; k > 0; --k) {
            if (binCount[k] > 0) {
                acc = n == 0 ? binBox[k] : Union(acc, binBox[k]);
                n += binCount[k];
            }
            // Covers bins k to the last, so the sweep from the left pairs its bins 0 to k with
            // entry k + 1.
            rightCost[k] = n == 0 ? 0.0f : acc.HalfArea() * static_cast<float>(n);
        }
        float bestCost = std::numeric_limits<float>::infinity();
        int bestSplit = -1;
        n = 0;
        for (int k = 0; k < kBins - 1; ++k) {
            if (binCount[k] > 0) {
                acc = n == 0 ? binBox[k] : Union(acc, binBox[k]);
                n += binCount[k];
            }
            // Skips splits that leave one side empty. Build needs at least one leaf per call, and
            // each half must be smaller than the whole for the recursion to end.
            if (n == 0 || n == count) continue;
            const float cost = acc.HalfArea() * static_cast<float>(n) + rightCost[k + 1];
            if (cost < bestCost) {
                bestCost = cost;
                bestSplit = k;
            }
        }
        if (bestSplit >= 0) {
            std::uint32_t* split = std::partition(
                ids, ids + count, [&](std::uint32_t id) { return binOf(id) <= bestSplit; });
            mid = static_cast<std::size_t>(split - ids);
        } else {
            // Reached when no split had a cost below infinity. Splits at the median centre, with
            // ids breaking ties to keep the result deterministic.
            std::nth_element(ids, ids + mid, ids + count, [&](std::uint32_t x, std::uint32_t y) {
                return centre(x) < centre(y) || (centre(x) == centre(y) && x < y);
            });
        }
    }
    const std::int32_t node = Allocate();
    _nodes[node].parent = parent;
    _nodes[node].slot = slot;
    const Ref left = Build(ids, mid, node, 0);
    const Ref right = Build(ids + mid, count - mid, node, 1);
    // The recursive calls allocate nodes, so the reference is taken only once both are done and
    // the children's boxes are complete.
    Node& n = _nodes[node];
    n.child = {left, right};
    n.box = {BoxOf(left), BoxOf(right)};
    n.filter = {FilterOf(left), FilterOf(right)};
    return node;
}

int AabbTree::Depth() const {
    if (_root == kNone) return -1;
    int deepest = 0;
    std::vector<std::pair<Ref, int>> stack{{_root, 0}};
    while (!stack.empty()) {
        const auto [r, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        if (!IsLeaf(r)) {
            stack.push_back({_nodes[r].child[0], d + 1});
            stack.push_back({_nodes[r].child[1], d + 1});
        }
    }
    return deepest;
}

std::string AabbTree::ValidateRef(Ref r, std::int32_t parent, std::uint8_t slot,
                                  std::size_t& leaves) const {
    if (IsLeaf(r)) {
        const std::uint32_t id = LeafId(r);
        if (id >= _leaves.size() || !_leaves[id].inTree) {
            return "leaf " + std::to_string(id) + " is linked but not in the tree";
        }
        const Leaf& leaf = _leaves[id];
        if (leaf.parent != parent || leaf.slot != slot) {
            return "leaf " + std::to_string(id) + " has the wrong parent";
        }
        ++leaves;
        return {};
    }
    const Node& n = _nodes[r];
    if (n.parent != parent || n.slot != slot) {
        return "node " + std::to_string(r) + " has the wrong parent";
    }
    for (std::uint8_t s = 0; s < 2; ++s) {
        // Exact comparison works because a union only picks existing minima and maxima and never
        // rounds.
        if (!(n.box[s] == BoxOf(n.child[s]))) {
            return "node " + std::to_string(r) + " keeps wrong bounds for a child";
        }
        if (n.filter[s] != FilterOf(n.child[s])) {
            return "node " + std::to_string(r) + " keeps wrong filter bits for a child";
        }
        if (std::string e = ValidateRef(n.child[s], r, s, leaves); !e.empty()) return e;
    }
    return {};
}

std::string AabbTree::Validate() const {
    std::size_t leaves = 0;
    if (_root != kNone) {
        if (std::string e = ValidateRef(_root, kNoNode, 0, leaves); !e.empty()) return e;
    }
    // A leaf linked from two places would already have failed the parent check, so a differing
    // count points to leaves cut off from the root or a miscounted insert or removal.
    if (leaves != _leafCount) return "leaf count is off";
    return {};
}

}  // namespace lotmerge::physics
