/*
 * Copies a colour's four channels to named entries and builds a colour from them again.
 */
#include "flow/ColorSerializationSurrogate.h"

namespace lotmerge::Profile::Surrogates {

void ColorSerializationSurrogate::GetObjectData(const engine::Color& value,
                                                storage::SerializationInfo& info) const {
    info.AddValue("r", value.r);
    info.AddValue("g", value.g);
    info.AddValue("b", value.b);
    info.AddValue("a", value.a);
}

engine::Color ColorSerializationSurrogate::SetObjectData(
    const storage::SerializationInfo& info) const {
    // These names must stay equal to the ones written above, or saved colours can no longer be
    // read.
    return {info.GetSingle("r"), info.GetSingle("g"), info.GetSingle("b"), info.GetSingle("a")};
}

}  // namespace lotmerge::Profile::Surrogates
