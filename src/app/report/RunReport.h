#pragma once
// The JSON summary of a run (--report): one object with the run's frames and game time, the
// player's progress, traffic and economy counts, the tutorials completed (in order), live
// entities, pooled objects in use, hub raises per channel, frame-time statistics and the
// number of error log lines.
// Counts whose subsystems are not part of the game yet read 0.

#include <nlohmann/json.hpp>
#include <string>

namespace lotmerge::app {

class GameSession;

nlohmann::ordered_json BuildRunReport(const GameSession& session);

// Writes the report with a trailing newline; false (and `error` set) when the file cannot be
// written.
bool WriteRunReport(const nlohmann::ordered_json& report, const std::string& path,
                    std::string& error);

}  // namespace lotmerge::app
