#pragma once
// Registers every component type of the game with the component-type registry, so that their
// stable hashes resolve (ArchetypeLookup, templates in content files).

namespace lotmerge {

void RegisterAllComponents();

}  // namespace lotmerge
