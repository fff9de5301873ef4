#pragma once
// Content files read from a folder on disk. Messages name files as the folder was given
// ("content" gives "content/records/cars.json").

#include <cstddef>
#include <filesystem>

#include "content/loading/ContentSource.h"

namespace lotmerge::Content {

class DirectorySource : public ContentSource {
public:
    explicit DirectorySource(std::filesystem::path root) : _root(std::move(root)) {}

    std::vector<std::string> ListJson(std::string_view folder) const override;
    std::optional<std::string> Read(std::string_view path) const override;
    bool Exists(std::string_view path) const override;
    std::string DisplayPath(std::string_view path) const override;
    std::string ReadProblem(std::string_view path) const override;
    std::vector<Unlisted> UnlistedFolders(std::string_view folder) const override;

    // No content file comes near this; a larger one is refused, not read.
    static constexpr std::size_t kMaxFileBytes = 256u << 20;

    const std::filesystem::path& Root() const { return _root; }

private:
    // Lists the .json names under `folder`, and the folders that could not be opened.
    void Walk(const std::filesystem::path& folder, std::vector<std::string>* files,
              std::vector<Unlisted>* unlisted) const;

    std::filesystem::path _root;
};

}  // namespace lotmerge::Content
