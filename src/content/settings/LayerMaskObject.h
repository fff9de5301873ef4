#pragma once
// A named physics layer mask (bit n set = layer n, 32 layers), shared by the settings that
// query the same layers.

#include <cstdint>
#include <string>
#include <utility>

#include "content/ContentRecord.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::RuntimeSettings {

class LayerMaskObject : public Content::ContentRecord {
public:
    explicit LayerMaskObject(std::string name, std::uint32_t mask = 0)
        : ContentRecord(std::move(name)), _mask(mask) {}

    std::uint32_t Value() const { return _mask; }

private:
    friend class Content::RecordReader;

    std::uint32_t _mask = 0;
};

}  // namespace lotmerge::RuntimeSettings
