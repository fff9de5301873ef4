/*
 * Serves content files from a sorted map of path to text; a lookup needs the exact path, as
 * nothing is normalised.
 */
#include "content/loading/MemorySource.h"

namespace lotmerge::Content {

std::vector<std::string> MemorySource::ListJson(std::string_view folder) const {
    std::vector<std::string> out;
    // The slash keeps "records" from matching "records2/a.json"; files in deeper folders, such as
    // "records/x/a.json", are listed too.
    const std::string prefix = std::string(folder) + "/";
    for (const auto& [path, text] : _files) {
        if (path.starts_with(prefix) && path.ends_with(".json")) out.push_back(path);
    }
    return out;  // std::map keeps them sorted
}

std::optional<std::string> MemorySource::Read(std::string_view path) const {
    const auto it = _files.find(std::string(path));
    if (it == _files.end()) return std::nullopt;
    return it->second;
}

bool MemorySource::Exists(std::string_view path) const {
    return _files.contains(std::string(path));
}

std::string MemorySource::DisplayPath(std::string_view path) const {
    return _root.empty() ? std::string(path) : _root + "/" + std::string(path);
}

}  // namespace lotmerge::Content
