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

    // Every file under the folder (recursively) whose name ends in ".json", sorted by path.
    virtual std::vector<std::string> ListJson(std::string_view folder) const = 0;
    // The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
    virtual bool Exists(std::string_view path) const = 0;
    // How messages name the file.
    virtual std::string DisplayPath(std::string_view path) const = 0;
};

}  // namespace lotmerge::Content
