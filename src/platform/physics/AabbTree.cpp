#include "platform/physics/AabbTree.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace lotmerge::physics {

std::int32_t AabbTree::Allocate() {
    if (_freeList != kNull) {
        const std::int32_t node = _freeList;
        _freeList = _nodes[node].parent;
        _nodes[node] = Node{};
        return node;
    }
    _nodes.emplace_back();
    return static_cast<std::int32_t>(_nodes.size() - 1);
}

void AabbTree::Free(std::int32_t node) {
    _nodes[node].height = -1;
    _nodes[node].parent = _freeList;
    _freeList = node;
}

void AabbTree::Clear() {
    _nodes.clear();
    _root = kNull;
    _freeList = kNull;
    _leafCount = 0;
}

std::int32_t AabbTree::Insert(const Aabb& bounds, std::uint32_t payload, std::uint64_t filterBits) {
    const std::int32_t leaf = Allocate();
    Node& node = _nodes[leaf];
    node.box = bounds.Expanded(_margin);
    node.payload = payload;
    node.filter = filterBits;
    node.height = 0;
    InsertLeaf(leaf);
    ++_leafCount;
    return leaf;
}

void AabbTree::Remove(std::int32_t proxy) {
    RemoveLeaf(proxy);
    Free(proxy);
    --_leafCount;
}

bool AabbTree::Update(std::int32_t proxy, const Aabb& bounds) {
    const Aabb& fat = _nodes[proxy].box;
    if (fat.Contains(bounds) && bounds.Expanded(4.0f * _margin).Contains(fat)) return false;
    RemoveLeaf(proxy);
    _nodes[proxy].box = bounds.Expanded(_margin);
    InsertLeaf(proxy);
    return true;
}

void AabbTree::SetFilterBits(std::int32_t proxy, std::uint64_t filterBits) {
    _nodes[proxy].filter = filterBits;
    for (std::int32_t n = _nodes[proxy].parent; n != kNull; n = _nodes[n].parent) {
        Node& node = _nodes[n];
        node.filter = _nodes[node.child1].filter | _nodes[node.child2].filter;
    }
}

void AabbTree::ReplaceChild(std::int32_t parent, std::int32_t oldChild, std::int32_t newChild) {
    if (parent == kNull) {
        _root = newChild;
        return;
    }
    Node& p = _nodes[parent];
    if (p.child1 == oldChild) {
        p.child1 = newChild;
    } else {
        p.child2 = newChild;
    }
}

void AabbTree::InsertLeaf(std::int32_t leaf) {
    if (_root == kNull) {
        _root = leaf;
        _nodes[leaf].parent = kNull;
        return;
    }
    // Walk down to the sibling that adds the least surface (the usual area heuristic).
    const Aabb leafBox = _nodes[leaf].box;
    std::int32_t index = _root;
    while (!_nodes[index].IsLeaf()) {
        const Node& node = _nodes[index];
        const float area = node.box.HalfArea();
        const float combined = Union(node.box, leafBox).HalfArea();
        const float cost = 2.0f * combined;
        const float inheritance = 2.0f * (combined - area);
        auto descend = [&](std::int32_t child) {
            const Node& c = _nodes[child];
            const float grown = Union(leafBox, c.box).HalfArea();
            return (c.IsLeaf() ? grown : grown - c.box.HalfArea()) + inheritance;
        };
        const float cost1 = descend(node.child1);
        const float cost2 = descend(node.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 <= cost2 ? node.child1 : node.child2;
    }

    const std::int32_t sibling = index;
    const std::int32_t oldParent = _nodes[sibling].parent;
    const std::int32_t newParent = Allocate();
    Node& p = _nodes[newParent];
    p.parent = oldParent;
    p.child1 = sibling;
    p.child2 = leaf;
    ReplaceChild(oldParent, sibling, newParent);
    _nodes[sibling].parent = newParent;
    _nodes[leaf].parent = newParent;
    Refit(newParent);
}

void AabbTree::RemoveLeaf(std::int32_t leaf) {
    if (leaf == _root) {
        _root = kNull;
        return;
    }
    const std::int32_t parent = _nodes[leaf].parent;
    const std::int32_t grand = _nodes[parent].parent;
    const std::int32_t sibling =
        _nodes[parent].child1 == leaf ? _nodes[parent].child2 : _nodes[parent].child1;
    ReplaceChild(grand, parent, sibling);
    _nodes[sibling].parent = grand;
    Free(parent);
    _nodes[leaf].parent = kNull;
    if (grand != kNull) Refit(grand);
}

void AabbTree::Refit(std::int32_t index) {
    while (index != kNull) {
        index = Balance(index);
        Node& node = _nodes[index];
        const Node& c1 = _nodes[node.child1];
        const Node& c2 = _nodes[node.child2];
        node.height = 1 + std::max(c1.height, c2.height);
        node.box = Union(c1.box, c2.box);
        node.filter = c1.filter | c2.filter;
        index = node.parent;
    }
}

// One rotation when the children's heights differ by more than one; returns the node that
// now stands where `iA` stood.
std::int32_t AabbTree::Balance(std::int32_t iA) {
    Node& a = _nodes[iA];
    // Judged from the children: a node's own height may not be refitted yet.
    if (a.IsLeaf()) return iA;
    const std::int32_t iB = a.child1;
    const std::int32_t iC = a.child2;
    Node& b = _nodes[iB];
    Node& c = _nodes[iC];
    const int balance = c.height - b.height;

    // Lifts `up` (a child of A) above A; A keeps its other child and takes up's shorter child.
    auto lift = [&](std::int32_t iUp, Node& up, Node& stay, bool upIsSecond) {
        const std::int32_t i1 = up.child1;
        const std::int32_t i2 = up.child2;
        Node& n1 = _nodes[i1];
        Node& n2 = _nodes[i2];
        up.child1 = iA;
        up.parent = a.parent;
        a.parent = iUp;
        ReplaceChild(up.parent, iA, iUp);
        const bool keepFirst = n1.height > n2.height;
        const std::int32_t iKeep = keepFirst ? i1 : i2;
        const std::int32_t iGive = keepFirst ? i2 : i1;
        Node& keep = _nodes[iKeep];
        Node& give = _nodes[iGive];
        up.child2 = iKeep;
        if (upIsSecond) {
            a.child2 = iGive;
        } else {
            a.child1 = iGive;
        }
        give.parent = iA;
        a.box = Union(stay.box, give.box);
        a.height = 1 + std::max(stay.height, give.height);
        a.filter = stay.filter | give.filter;
        // A leaf put beside a tall subtree leaves A lopsided after one rotation; settle A too.
        const std::int32_t iLow = Balance(iA);
        const Node& low = _nodes[iLow];
        up.box = Union(low.box, keep.box);
        up.height = 1 + std::max(low.height, keep.height);
        up.filter = low.filter | keep.filter;
        return iUp;
    };

    if (balance > 1) return lift(iC, c, b, true);
    if (balance < -1) return lift(iB, b, c, false);
    return iA;
}

std::string AabbTree::ValidateNode(std::int32_t index, std::size_t& leaves) const {
    const Node& node = _nodes[index];
    if (node.height < 0) return "free node " + std::to_string(index) + " is linked";
    if (node.IsLeaf()) {
        if (node.child2 != kNull || node.height != 0) {
            return "leaf " + std::to_string(index) + " is malformed";
        }
        ++leaves;
        return {};
    }
    for (std::int32_t child : {node.child1, node.child2}) {
        if (child == kNull) return "node " + std::to_string(index) + " lacks a child";
        if (_nodes[child].parent != index) {
            return "child " + std::to_string(child) + " has the wrong parent";
        }
        if (std::string e = ValidateNode(child, leaves); !e.empty()) return e;
    }
    const Node& c1 = _nodes[node.child1];
    const Node& c2 = _nodes[node.child2];
    if (node.height != 1 + std::max(c1.height, c2.height)) {
        return "node " + std::to_string(index) + " has a wrong height";
    }
    if (std::abs(c1.height - c2.height) > 1) {
        return "node " + std::to_string(index) + " is out of balance";
    }
    if (!(node.box == Union(c1.box, c2.box))) {
        return "node " + std::to_string(index) + " has wrong bounds";
    }
    if (node.filter != (c1.filter | c2.filter)) {
        return "node " + std::to_string(index) + " has wrong filter bits";
    }
    return {};
}

std::string AabbTree::Validate() const {
    std::size_t leaves = 0;
    if (_root != kNull) {
        if (_nodes[_root].parent != kNull) return "root has a parent";
        if (std::string e = ValidateNode(_root, leaves); !e.empty()) return e;
    }
    if (leaves != _leafCount) return "leaf count is off";
    return {};
}

}  // namespace lotmerge::physics
