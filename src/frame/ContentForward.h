#pragma once
// Forward declarations of the authored content records and of the scene template, so that
// hub payloads and components can point at them without pulling in their definitions.

namespace lotmerge::Levels {
class LevelData;
class MapData;
class LevelList;
}  // namespace lotmerge::Levels

namespace lotmerge::Cars {
class CarData;
}  // namespace lotmerge::Cars

namespace lotmerge::Buildings {
class BuildingData;
}  // namespace lotmerge::Buildings

namespace lotmerge::Visitors {
class VisitorData;
}  // namespace lotmerge::Visitors

namespace lotmerge::scene {
// An object the engine instantiates from authored data (an effect, a car model, ...).
class Template;
}  // namespace lotmerge::scene
