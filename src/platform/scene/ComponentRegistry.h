#pragma once
// The component types that templates may name: type name -> factory, plus how its fields are
// read (Component::ReadFields unless a reader is given). Layers register their own types (the
// game through LOTMERGE_REGISTER_COMPONENT, physics and renderer explicitly).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"

namespace lotmerge::scene {

class FieldReader;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Reader = std::function<void(Component&, FieldReader&)>;

    struct Entry {
        std::string name;
        Factory create;
        Reader read;
    };

    static ComponentRegistry& Global();

    // A second registration of a name is refused and logged; the first one stays.
    template <typename T>
    bool Register(std::string name) {
        return Register(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    }
    bool Register(std::string name, const std::type_info& type, Factory create,
                  Reader read = nullptr);

    const Entry* Find(std::string_view name) const;
    // The registered name of a component's type, or an empty string.
    std::string NameOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Entry, std::less<>> _entries;
    std::map<std::type_index, std::string> _names;
};

}  // namespace lotmerge::scene

// Registers a default-constructible component type in the global registry at start-up. Named by
// counter, not line, so that two registrations in one unity batch never clash.
#define LOTMERGE_COMPONENT_CONCAT_INNER(a, b) a##b
#define LOTMERGE_COMPONENT_CONCAT(a, b) LOTMERGE_COMPONENT_CONCAT_INNER(a, b)
#define LOTMERGE_REGISTER_COMPONENT(Type, Name)                                                \
    namespace {                                                                                \
    [[maybe_unused]] const bool LOTMERGE_COMPONENT_CONCAT(lotmergeComponentReg, __COUNTER__) = \
        ::lotmerge::scene::ComponentRegistry::Global().Register<Type>(Name);                   \
    }
