#pragma once
// Scene templates by content path ("templates/<path>.json" under the content folder), loaded
// once and kept for the run. A template that cannot be loaded is reported once with its file
// and what is wrong, and yields null.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Template.h"

namespace lotmerge::Templates {

class TemplateLibrary {
public:
    // The library the game uses (its content folder is set by the front end).
    static TemplateLibrary& Global();

    void SetContentRoot(std::filesystem::path root);
    const std::filesystem::path& ContentRoot() const { return _root; }

    // "Cars/Sedan" -> content/templates/Cars/Sedan.json.
    std::shared_ptr<const scene::Template> Get(std::string_view path);
    // Registers a template built in code (tests, generated content) under a path.
    void Put(std::string path, std::shared_ptr<const scene::Template> tmpl);
    void Clear();

private:
    std::filesystem::path _root = "content";
    std::map<std::string, std::shared_ptr<const scene::Template>, std::less<>> _cache;
};

}  // namespace lotmerge::Templates
