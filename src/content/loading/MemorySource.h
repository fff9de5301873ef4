#pragma once
// Content files held in memory: tests and fuzzers build content without touching the disk.

#include <map>
#include <string>

#include "content/loading/ContentSource.h"

namespace lotmerge::Content {

class MemorySource : public ContentSource {
public:
    // Messages name a file "<displayRoot>/<path>" (just "<path>" when the root is empty).
    explicit MemorySource(std::string displayRoot = "content") : _root(std::move(displayRoot)) {}

    void Set(std::string path, std::string text) {
        _files.insert_or_assign(std::move(path), std::move(text));
    }
    void Remove(const std::string& path) { _files.erase(path); }
    const std::map<std::string, std::string>& Files() const { return _files; }

    std::vector<std::string> ListJson(std::string_view folder) const override;
    std::optional<std::string> Read(std::string_view path) const override;
    bool Exists(std::string_view path) const override;
    std::string DisplayPath(std::string_view path) const override;

private:
    std::string _root;
    std::map<std::string, std::string> _files;
};

}  // namespace lotmerge::Content
