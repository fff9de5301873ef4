#pragma once
// Reads `lotmerge`'s command line into RunOptions. Bad input (a mistyped flag, a bad value,
// an unreadable or malformed script) ends the parse with a one-line message and exit status 2.

#include <string>

#include "app/RunOptions.h"

namespace lotmerge::app {

struct ParsedCommandLine {
    RunOptions options;
    bool run = true;  // false: exit with `exitStatus` (after --help, or on an error)
    int exitStatus = 0;
    std::string error;  // one line, without the program's name
};

// Help text goes to stdout.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace lotmerge::app
