#pragma once
// How a PlayerData record looks as an MS-NRBF object graph, so that the save file holds what
// .NET's BinaryFormatter writes for the same record: the game's classes in the library
// "LotMerge, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" under their full names,
// each list as System.Collections.Generic.List`1 (_items, _size, _version) with an _items array
// as long as the list, and every text128 as the value record Text.FixedText128
// (utf8LengthInBytes, then a 126-byte block).
//
// Reading is strict: the root must be a Profile.PlayerData and every record must have exactly
// the members above, in order, of the declared types; anything else throws
// storage::FormatError naming the offending record's byte offset.

#include <string_view>

#include "flow/PlayerData.h"
#include "platform/storage/NrbfGraph.h"
#include "platform/storage/NrbfReader.h"

namespace lotmerge::Profile {

class PlayerDataFormat {
public:
    PlayerDataFormat() = delete;

    static constexpr std::string_view Library =
        "LotMerge, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Value records nest at most two deep: an array element holding its text.
    static constexpr storage::nrbf::ReadLimits Limits{.maxDepth = 2};

    static storage::nrbf::Graph ToGraph(const PlayerData& data);
    static PlayerData FromGraph(const storage::nrbf::Graph& graph);
};

}  // namespace lotmerge::Profile
