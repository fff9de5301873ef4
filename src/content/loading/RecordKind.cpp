/*
 * Turns record kinds into the words that messages print. One function names a single kind, and the
 * other walks a fixed list of kinds and joins the names of those set in a mask.
 */
#include "content/loading/RecordKind.h"

#include <array>

namespace lotmerge::Content {

std::string_view KindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Car:
            return "car";
        case RecordKind::Building:
            return "building";
        case RecordKind::Visitor:
            return "visitor";
        case RecordKind::Level:
            return "level";
        case RecordKind::Map:
            return "map";
        case RecordKind::TierTable:
            return "tier table";
        case RecordKind::EntityTier:
            return "entity tier";
        case RecordKind::LayerMask:
            return "layer mask";
    }
    return "record";
}

std::string KindsText(KindMask kinds, bool withArticles) {
    static constexpr std::array kAll{
        RecordKind::Car, RecordKind::Building,  RecordKind::Visitor,    RecordKind::Level,
        RecordKind::Map, RecordKind::TierTable, RecordKind::EntityTier, RecordKind::LayerMask};
    std::string out;
    for (RecordKind kind : kAll) {
        if ((kinds & Mask(kind)) == 0) continue;
        if (!out.empty()) out += " or ";
        const std::string_view name = KindName(kind);
        // Of the names above only "entity tier" starts with a vowel, so testing for 'e' is enough;
        // a new kind starting with another vowel needs this test widened.
        if (withArticles) out += (name.front() == 'e' ? "an " : "a ");
        out += name;
    }
    // A mask with none of the listed bits still gives a phrase that fits a message.
    if (out.empty()) return withArticles ? "a record" : "record";
    return out;
}

}  // namespace lotmerge::Content
