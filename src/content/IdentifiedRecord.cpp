/*
 * Builds an identified record whose name and text id are the same string.
 */
#include "content/IdentifiedRecord.h"

#include <utility>

namespace lotmerge::Content {

// The base is initialised first and copies id, so moving it into _id afterwards is fine.
IdentifiedRecord::IdentifiedRecord(std::string id) : ContentRecord(id), _id(std::move(id)) {}

}  // namespace lotmerge::Content
