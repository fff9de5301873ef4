/*
 * Converts player data to an object graph and then to bytes, or back again, so that a test can set
 * up a save before a run and inspect it afterwards.
 */
#pragma once
// The save file of a data folder for the end-to-end tests, written and read the way the game
// does it: `dataDir`/Data/PlayerData.dat.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "flow/PlayerData.h"
#include "flow/PlayerDataFormat.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

namespace lotmerge::app::testing {

inline void WriteSave(const std::filesystem::path& dataDir, const Profile::PlayerData& data) {
    const std::vector<std::uint8_t> bytes =
        storage::nrbf::Write(Profile::PlayerDataFormat::ToGraph(data));
    std::filesystem::create_directories(dataDir / "Data");
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before a child process starts.
    std::ofstream(dataDir / "Data" / "PlayerData.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline Profile::PlayerData ReadSave(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "Data" / "PlayerData.dat", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return Profile::PlayerDataFormat::FromGraph(
        storage::nrbf::Read(bytes, Profile::PlayerDataFormat::Limits));
}

}  // namespace lotmerge::app::testing
