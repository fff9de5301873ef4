#pragma once
// A pointer script: timed pointer presses, moves and releases and presses of named buttons,
// read from a text file, so that a run can play without a person and replay exactly.
//
// One action per line; '#' starts a comment; blank lines are skipped.
//
//   FRAME  press   X Y                  the pointer goes down at (X, Y)
//   FRAME  move    X Y                  the pointer moves (held or not)
//   FRAME  release X Y                  the pointer goes up at (X, Y)
//   FRAME  tap     X Y                  down and up inside the one frame
//   FRAME  drag    X1 Y1 X2 Y2 N        down at (X1, Y1) in FRAME, moves in a straight line over
//                                       the next N frames, up at (X2, Y2) in FRAME + N (N >= 1)
//   FRAME  button  NAME                 presses the user-interface button called NAME
//
// FRAME counts the run's frames from 0 and never goes backwards from one line to the next.
// X and Y are the game's screen pixels: origin at the bottom-left corner, y up, inside the
// screen (0..width, 0..height). Events of one frame happen in the order of their lines.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace lotmerge::app {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Button };
    int frame = 0;
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};
    std::string button;  // Button only
    int line = 0;        // where it came from, for messages
};

// "file:line: what is wrong" in what().
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PointerScript {
    std::string source;               // the file name, for messages
    std::vector<ScriptEvent> events;  // by frame; one frame's events in line order

    int LastFrame() const { return events.empty() ? -1 : events.back().frame; }
};

// Largest frame number a script may name (about 16 days of play at 60 frames per second).
inline constexpr int kMaxScriptFrame = 100'000'000;
// Most pointer events a script may expand to (a drag is one per frame): over four hours of
// continuous dragging, and a bound on the memory a few bytes of script can ask for.
inline constexpr std::size_t kMaxScriptEvents = 1'000'000;
// Largest script file read.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Throws ScriptError on the first bad line.
PointerScript ParsePointerScript(std::string_view text, std::string_view source,
                                 glm::ivec2 screenSize);
// Reads and parses a file; an unreadable file is a ScriptError too.
PointerScript LoadPointerScript(const std::filesystem::path& file, glm::ivec2 screenSize);

}  // namespace lotmerge::app
