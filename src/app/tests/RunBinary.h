#pragma once
// Runs the built `lotmerge` as a child process and collects its exit status and output, for the
// end-to-end tests of the command line, the report and the screenshot.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lotmerge::app::testing {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("lotmerge-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name, std::ios::binary) << text;
        return File(name);
    }

private:
    std::filesystem::path _path;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `binary` from the source folder. `env` entries are "NAME=value" added to (or replacing
// in) the test's own environment. `whileRunning`, if given, is called with the child's process
// id while it runs; `inChild`, if given, runs in the child just before the program starts (to
// change its descriptors or limits).
inline ProcessResult RunProgram(std::string binary, const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {},
                                const std::function<void(pid_t)>& whileRunning = {},
                                const std::function<void()>& inChild = {}) {
    ScratchDir io("proc");
    const std::string outPath = io.File("out"), errPath = io.File("err");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::chdir(LOTMERGE_SOURCE_DIR);
        if (inChild) inChild();
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    if (whileRunning) whileRunning(pid);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ProcessResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

// The game, as RunProgram runs it.
inline ProcessResult RunLotmerge(const std::vector<std::string>& args,
                                 const std::vector<std::string>& env = {},
                                 const std::function<void(pid_t)>& whileRunning = {},
                                 const std::function<void()>& inChild = {}) {
    return RunProgram(LOTMERGE_BINARY, args, env, whileRunning, inChild);
}

}  // namespace lotmerge::app::testing
