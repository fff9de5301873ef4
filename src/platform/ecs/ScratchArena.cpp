/*
 * Serves requests by moving an offset through a list of blocks, adding a block once the existing
 * ones are used up; Reset rewinds to the first block, so memory handed out earlier is reused.
 */
#include "platform/ecs/ScratchArena.h"

#include <algorithm>
#include <cstdint>

namespace lotmerge::ecs {

void* ScratchArena::Allocate(std::size_t size, std::size_t align) {
    if (size == 0) size = 1;
    while (true) {
        if (_current < _blocks.size()) {
            Block& b = _blocks[_current];
            const auto base = reinterpret_cast<std::uintptr_t>(b.data.get());
            // Rounds up to `align`, which must be a power of two: base 4096, offset 5 and align 8
            // give 4104.
            const std::uintptr_t p = (base + _offset + align - 1) & ~(std::uintptr_t{align} - 1);
            const std::size_t end = static_cast<std::size_t>(p - base) + size;
            if (end <= b.size) {
                _inUse += end - _offset;
                _offset = end;
                return reinterpret_cast<void*>(p);
            }
            ++_current;
            _offset = 0;
            continue;
        }
        // Size plus align covers the worst padding, so the next pass fits in the new block.
        const std::size_t blockSize = std::max(_blockSize, size + align);
        _blocks.push_back({std::make_unique<std::byte[]>(blockSize), blockSize});
        _current = _blocks.size() - 1;
        _offset = 0;
    }
}

void ScratchArena::Reset() {
    _current = 0;
    _offset = 0;
    _inUse = 0;
    ++_resets;
}

}  // namespace lotmerge::ecs
