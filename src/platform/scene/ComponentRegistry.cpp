/*
 * Keeps the component types that templates can name and finds them in both directions: Find gives
 * the factory and field reader for a name, NameOf gives the name for a live component's dynamic
 * type. Register fills both maps, and nothing removes an entry, so a pointer from Find stays valid
 * as long as the registry.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/log/Log.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::scene {

ComponentRegistry& ComponentRegistry::Global() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever their order.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Register(std::string name, const std::type_info& type, Factory create,
                                 Reader read) {
    if (name.empty() || !create) {
        log::Error("ComponentRegistry:: Refused a registration without name or factory");
        return false;
    }
    if (_entries.contains(name)) {
        log::Error("ComponentRegistry:: Component type '{}' is registered twice", name);
        return false;
    }
    if (!read) read = [](Component& c, FieldReader& f) { c.ReadFields(f); };
    // emplace keeps an existing pair: a type registered under two names is found by both, but
    // NameOf gives the first.
    _names.emplace(std::type_index(type), name);
    _entries.emplace(name, Entry{name, std::move(create), std::move(read)});
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    auto it = _names.find(std::type_index(typeid(component)));
    return it == _names.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : _entries)
        out.push_back(name);
    return out;
}

}  // namespace lotmerge::scene
