/*
 * Resolves a content path to a shared template through one map, which Get fills from disk and Put
 * fills from code. Get looks in the map first, so an entry made by Put wins over a file.
 */
#include "support/pooling/TemplateLibrary.h"

#include <exception>

#include "platform/log/Log.h"

namespace lotmerge::Templates {

TemplateLibrary& TemplateLibrary::Global() {
    static TemplateLibrary library;
    return library;
}

void TemplateLibrary::SetContentRoot(std::filesystem::path root) {
    _root = std::move(root);
    // Entries added by Put go too and must be registered again after a change of root.
    _cache.clear();
}

std::shared_ptr<const scene::Template> TemplateLibrary::Get(std::string_view path) {
    if (auto it = _cache.find(path); it != _cache.end()) return it->second;
    std::shared_ptr<const scene::Template> loaded;
    const auto file = _root / "templates" / (std::string(path) + ".json");
    try {
        loaded = scene::Template::Load(file);
    } catch (const std::exception& ex) {
        log::Error("TemplateLibrary:: cannot load template '{}' ({}): {}", path, file.string(),
                   ex.what());
    }
    // Null is stored as well, so a file that appears later is not tried until the entry is cleared
    // or replaced.
    _cache.emplace(std::string(path), loaded);  // a failure is reported once
    return loaded;
}

void TemplateLibrary::Put(std::string path, std::shared_ptr<const scene::Template> tmpl) {
    _cache[std::move(path)] = std::move(tmpl);
}

void TemplateLibrary::Clear() {
    _cache.clear();
}

}  // namespace lotmerge::Templates
