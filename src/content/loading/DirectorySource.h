#pragma once
// Content files read from a folder on disk. Messages name files as the folder was given
// ("content" gives "content/records/cars.json").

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

    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace lotmerge::Content
