#pragma once
// Starting another program without a shell: the argument vector goes to the program as it is,
// so nothing in it is ever parsed as a command. The program is never waited on by the caller.

#include <string>
#include <vector>

namespace lotmerge::store {

class IProcessLauncher {
public:
    virtual ~IProcessLauncher() = default;
    // argv[0] is the program, looked up on PATH. False with `error` set when it did not start.
    virtual bool Launch(const std::vector<std::string>& argv, std::string& error) = 0;
};

// posix_spawnp. A started child is reaped by a detached thread of its own when it exits, so it
// never stays behind as a zombie and the game does not wait for it.
class SpawnLauncher final : public IProcessLauncher {
public:
    bool Launch(const std::vector<std::string>& argv, std::string& error) override;
};

// Keeps every argument vector it was given; fails with `failure` when that is set.
class RecordingLauncher final : public IProcessLauncher {
public:
    bool Launch(const std::vector<std::string>& argv, std::string& error) override {
        launches.push_back(argv);
        if (failure.empty()) return true;
        error = failure;
        return false;
    }
    std::vector<std::vector<std::string>> launches;
    std::string failure;
};

}  // namespace lotmerge::store
