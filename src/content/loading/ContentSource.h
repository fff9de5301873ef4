#pragma once
// Where content files come from: a folder on disk (DirectorySource) or files held in memory
// (MemorySource, for tests and fuzzing). Paths are relative to the content root and use '/'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotmerge::Content {

class ContentSource {
public:
    virtual ~ContentSource() = default;

    // Every file under the folder (recursively) whose name ends in ".json", sorted by path;
    // a name that is not a regular file is listed too, so that reading it says what it is.
    virtual std::vector<std::string> ListJson(std::string_view folder) const = 0;
    // The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
    virtual bool Exists(std::string_view path) const = 0;
    // How messages name the file.
    virtual std::string DisplayPath(std::string_view path) const = 0;

    // Why Read gives nothing for this path ("not a regular file (it is a folder)", ...); empty
    // when nothing is there at all.
    virtual std::string ReadProblem(std::string_view) const { return {}; }
    // Folders under `folder` (itself included) that could not be listed, so ListJson left out
    // what they hold: each with its path and why.
    struct Unlisted {
        std::string Path;
        std::string Reason;
    };
    virtual std::vector<Unlisted> UnlistedFolders(std::string_view) const { return {}; }
    // ": <why>" for a message about a failed read, empty when nothing is known.
    std::string ReadProblemNote(std::string_view path) const {
        const std::string problem = ReadProblem(path);
        return problem.empty() ? problem : ": " + problem;
    }
};

}  // namespace lotmerge::Content
