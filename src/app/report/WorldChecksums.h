#pragma once
// The per-frame checksum log of a seeded run (`--checksums FILE`) and the comparison of two
// such logs, which names the first frame and the first component where they part.
//
// One line per frame: `FRAME NAME=COUNT:HASH ... entities=COUNT:HASH scene=COUNT:HASH
// random=HASH`, the component types in name order, then the live entity handles, then the
// scene's objects (names, active flags, local transforms; COUNT objects), then a fingerprint of
// the global random generator (its next draw, taken from a copy). HASH is 16 hex digits; a
// component's COUNT is how many entities have it. Lines starting with `#` are comments.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ecs/WorldChecksum.h"
#include "platform/scene/SceneChecksum.h"

namespace lotmerge::app {

std::string ChecksumLine(int frame, const ecs::WorldChecksum& world,
                         const scene::SceneChecksum& scene, std::uint64_t randomDraw);

// The next draw of the global generator, without drawing it.
std::uint64_t PeekRandomDraw();

class ChecksumLog {
public:
    // False, with `error` naming the file, when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _out.is_open(); }
    void Write(int frame, const ecs::WorldChecksum& world, const scene::SceneChecksum& scene,
               std::uint64_t randomDraw);
    // False, with `error` set, when a line could not be written.
    bool Close(std::string& error);

private:
    std::string _path;
    std::ofstream _out;
};

// The first place two logs part, as one line: "frame 41: Traffic.Speed differs (12:... in the
// first run, 12:... in the second); also: random". Nothing when they agree frame by frame.
std::optional<std::string> FirstDifference(const std::string& firstLog,
                                           const std::string& secondLog);

}  // namespace lotmerge::app
