#pragma once
// The per-update scratch allocator: bump allocation from large blocks, reclaimed all at once
// when reset (once per tick). Memory is never returned piecemeal; blocks are kept for reuse.

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace lotmerge::ecs {

class ScratchArena {
public:
    explicit ScratchArena(std::size_t blockSize = 64 * 1024) : _blockSize(blockSize) {}

    void* Allocate(std::size_t size, std::size_t align = alignof(std::max_align_t));
    template <typename T>
    std::span<T> AllocateArray(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<T>, "scratch memory is never destructed");
        T* p = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        for (std::size_t i = 0; i < count; ++i)
            new (p + i) T();
        return {p, count};
    }
    void Reset();

    std::size_t BytesInUse() const { return _inUse; }
    std::size_t BlockCount() const { return _blocks.size(); }
    std::size_t ResetCount() const { return _resets; }

private:
    struct Block {
        std::unique_ptr<std::byte[]> data;
        std::size_t size;
    };
    std::size_t _blockSize;
    std::vector<Block> _blocks;
    std::size_t _current = 0;  // index of the block being filled
    std::size_t _offset = 0;
    std::size_t _inUse = 0;
    std::size_t _resets = 0;
};

}  // namespace lotmerge::ecs
