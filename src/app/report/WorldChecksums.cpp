/*
 * Writes one line of checksums per frame and finds where two such logs part. ChecksumLog formats
 * its lines through ChecksumLine; FirstDifference reads two logs back into FrameLine records and
 * walks them in step. Values are compared as text, so both logs must come from the same
 * formatting.
 */
#include "app/report/WorldChecksums.h"

#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/random/Random.h"

namespace lotmerge::app {

namespace {

// One parsed log line; the frame number stays text because it is only compared and printed.
struct FrameLine {
    int lineNumber = 0;
    std::string frame;
    std::vector<std::pair<std::string, std::string>> parts;  // name, COUNT:HASH, in line order
};

std::vector<FrameLine> ReadLog(const std::string& log) {
    std::vector<FrameLine> frames;
    std::istringstream in(log);
    std::string line;
    // Comments and blank lines are counted too, so lineNumber is the position in the file and not
    // the index of the frame.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        FrameLine frame;
        frame.lineNumber = number;
        words >> frame.frame;
        for (std::string word; words >> word;) {
            // Splits at the first '=', so a name must hold neither '=' nor blanks. A word without
            // '=' becomes a name with an empty value.
            const auto eq = word.find('=');
            frame.parts.emplace_back(word.substr(0, eq),
                                     eq == std::string::npos ? "" : word.substr(eq + 1));
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// The pointer leads into `frame.parts` and is valid only while that frame lives unchanged; nullptr
// means the name is absent.
const std::string* Find(const FrameLine& frame, std::string_view name) {
    for (const auto& [n, v] : frame.parts)
        if (n == name) return &v;
    return nullptr;
}

// The names whose values differ in one frame, in the first line's order, then those only in
// the second.
std::vector<std::string> Differing(const FrameLine& a, const FrameLine& b) {
    std::vector<std::string> names;
    for (const auto& [name, value] : a.parts) {
        const std::string* other = Find(b, name);
        // A name missing from the second line counts as a difference, just like another value.
        if (!other || *other != value) names.push_back(name);
    }
    for (const auto& [name, value] : b.parts)
        if (!Find(a, name)) names.push_back(name);
    return names;
}

// At least one of the two frames must have `name`, since the side that is present is dereferenced;
// names from Differing meet this.
std::string Describe(const FrameLine& a, const FrameLine& b, const std::string& name) {
    const std::string* first = Find(a, name);
    const std::string* second = Find(b, name);
    if (!second) return fmt::format("{} is only in the first run ({})", name, *first);
    if (!first) return fmt::format("{} is only in the second run ({})", name, *second);
    return fmt::format("{} differs ({} in the first run, {} in the second)", name, *first, *second);
}

}  // namespace

std::string ChecksumLine(int frame, const ecs::WorldChecksum& world,
                         const scene::SceneChecksum& scene, std::uint64_t randomDraw) {
    std::string line = std::to_string(frame);
    for (const ecs::ComponentChecksum& c : world.Components)
        line += fmt::format(" {}={}:{:016x}", c.Name, c.Count, c.Hash);
    // These follow the components, and Differing keeps line order, so a differing component from
    // the first log is reported ahead of them.
    line += fmt::format(" entities={}:{:016x} scene={}:{:016x} random={:016x}", world.EntityCount,
                        world.Entities, scene.Objects, scene.Hash, randomDraw);
    return line;
}

std::uint64_t PeekRandomDraw() {
    // Drawing from the global generator itself would advance it, and a run with logging would then
    // part from one without.
    random::Generator copy = random::Global();
    return copy.NextU64();
}

bool ChecksumLog::Open(const std::string& path, std::string& error) {
    _path = path;
    // An earlier log at this path is discarded.
    _out.open(path, std::ios::trunc);
    if (!_out) {
        error = fmt::format("cannot write the checksums to {}", path);
        return false;
    }
    _out << "# lotmerge world checksums: FRAME NAME=COUNT:HASH ... entities=COUNT:HASH "
            "scene=COUNT:HASH random=HASH\n";
    return true;
}

void ChecksumLog::Write(int frame, const ecs::WorldChecksum& world,
                        const scene::SceneChecksum& scene, std::uint64_t randomDraw) {
    // Nothing is checked or flushed per frame. A failed write leaves the stream in its error
    // state, which Close reports.
    _out << ChecksumLine(frame, world, scene, randomDraw) << '\n';
}

bool ChecksumLog::Close(std::string& error) {
    // Closing a log that was never opened, or closing twice, is no error.
    if (!_out.is_open()) return true;
    // Buffered lines may fail only when they reach the file, so the flush has to come before the
    // state is read.
    _out.flush();
    const bool ok = static_cast<bool>(_out);
    _out.close();
    if (!ok) error = fmt::format("cannot write the checksums to {}", _path);
    return ok;
}

std::optional<std::string> FirstDifference(const std::string& firstLog,
                                           const std::string& secondLog) {
    const std::vector<FrameLine> first = ReadLog(firstLog);
    const std::vector<FrameLine> second = ReadLog(secondLog);
    const std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i) {
        const FrameLine& a = first[i];
        const FrameLine& b = second[i];
        // Once the frame numbers disagree, comparing the components would set different moments
        // side by side, so the search ends here.
        if (a.frame != b.frame)
            return fmt::format("line {}: the first run has frame {} where the second has frame {}",
                               a.lineNumber, a.frame, b.frame);
        const std::vector<std::string> names = Differing(a, b);
        if (names.empty()) continue;
        // Only the first name gets both values; the others are just listed, which keeps the
        // message to one line.
        std::string message = fmt::format("frame {}: {}", a.frame, Describe(a, b, names.front()));
        if (names.size() > 1) {
            message += "; also:";
            for (std::size_t n = 1; n < names.size(); ++n)
                message += (n > 1 ? ", " : " ") + names[n];
        }
        return message;
    }
    // Reached only when all the common frames agree. If the first log stops at frame 39 and the
    // second at 99, the text is "the first run ends after frame 39; the second goes on to frame
    // 99". The longer log has at least one frame, so its back() is valid; the shorter may be
    // empty.
    if (first.size() != second.size()) {
        const bool firstShorter = first.size() < second.size();
        const std::vector<FrameLine>& shorter = firstShorter ? first : second;
        const std::vector<FrameLine>& longer = firstShorter ? second : first;
        return fmt::format("the {} run ends {}; the {} goes on to frame {}",
                           firstShorter ? "first" : "second",
                           shorter.empty() ? std::string("before its first frame")
                                           : "after frame " + shorter.back().frame,
                           firstShorter ? "second" : "first", longer.back().frame);
    }
    return std::nullopt;
}

}  // namespace lotmerge::app
