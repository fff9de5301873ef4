#pragma once
// The size and abilities of the agents a navigation mesh is baked for. Authored per graph and
// stored with the baked mesh so the game can tell which mesh serves which kind of mover.

namespace lotmerge::nav {

struct AgentParams {
    float radius = 0.5f;            // metres, [0, 50]; the mesh keeps this far from walls
    float height = 2.0f;            // metres, (0, 100]; lower overhangs block the way
    float maxClimb = 0.4f;          // metres, [0, height]; steps up to this height are walkable
    float maxSlopeDegrees = 45.0f;  // degrees, [0, 89]; steeper surfaces are not walkable
};

}  // namespace lotmerge::nav
