#pragma once
// Lets the binary serializer write and read the engine's colour value, which it cannot handle
// by itself: four Single members "r", "g", "b", "a", in this order, read back by name.

#include "platform/engine/Color.h"
#include "platform/storage/SurrogateSelector.h"

namespace lotmerge::Profile::Surrogates {

class ColorSerializationSurrogate final : public storage::ISerializationSurrogate<engine::Color> {
public:
    void GetObjectData(const engine::Color& value, storage::SerializationInfo& info) const override;
    engine::Color SetObjectData(const storage::SerializationInfo& info) const override;
};

}  // namespace lotmerge::Profile::Surrogates
