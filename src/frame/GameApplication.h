#pragma once
// Wires the game into an engine: the start-up hooks in their order (profile reset, archetype
// cache, world bootstrap) and the orderly end of the run. Front ends and tests build the
// real game through this one class.

#include "platform/engine/Engine.h"

namespace lotmerge {

class GameApplication {
public:
    explicit GameApplication(engine::Engine& engine);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Runs the start-up hooks and loads the scene.
    void Start();
    // Quitting counts as losing focus (the profile saves), then the world is torn down.
    void Stop();

private:
    engine::Engine& _engine;
    bool _started = false;
};

}  // namespace lotmerge
