#pragma once
// Wires the game into an engine: the start-up hooks in their order (profile reset, archetype
// cache, world bootstrap), then the scene-load step, which loads the content folder, publishes
// the settings and the record lookup and builds the main scene (content/scenes/Main.json);
// the scene's per-frame updates run in the engine's Update phase (before the world's tick) and
// its late updates in the LateUpdate phase, then the renderers' queued property blocks are
// applied. The user interface's layouts (content/ui/layouts)
// are instantiated as roots of the scene; the canvas routes the pointer in the Input phase
// and the tweens tick in the Update phase. Front ends and tests build the real game through
// this one class.
//
// Bad content or a bad scene stops start-up: every fault is logged as an error naming the file
// and the place in it, Start answers false and the game runs nothing (the engine still runs
// its frames).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace lotmerge::scene {
class Scene;
}
namespace lotmerge::canvas {
class Assets;
}
namespace lotmerge::Content {
class ContentSet;
class PublishedContent;
}  // namespace lotmerge::Content
namespace lotmerge::RuntimeSettings {
class IFrameRateControl;
}

namespace lotmerge {

class GameApplication {
public:
    explicit GameApplication(engine::Engine& engine);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // The content folder to load ("content" unless set); set it before Start. Scene templates
    // are found under it too.
    void SetContentFolder(std::filesystem::path folder);
    const std::filesystem::path& ContentFolder() const { return _contentFolder; }
    // Starts on this level of the content's level list (from 0) with a fresh day instead of
    // where the profile left off; set it before Start. A level outside the list stops
    // start-up like content that does not load.
    void SetStartLevel(std::optional<std::int32_t> level) { _startLevel = level; }

    // Runs the start-up hooks and loads the content and the scene. True when the game is up;
    // false when start-up stopped (see StartupErrors). A second call answers as the first.
    bool Start();
    // Quitting counts as losing focus (the profile saves), then the scene and the world are
    // torn down. Harmless twice.
    void Stop();

    bool IsRunning() const { return _scene != nullptr; }
    // What stopped start-up, one line per fault; empty when it went well.
    const std::vector<std::string>& StartupErrors() const { return _startupErrors; }
    // The running scene and content; null before Start, after Stop or a failed start.
    scene::Scene* Scene() const { return _scene.get(); }
    const Content::ContentSet* Content() const;

private:
    void LoadScene();
    void Fail(std::string line);
    bool ApplyStartLevel();

    engine::Engine& _engine;
    std::filesystem::path _contentFolder = "content";
    std::optional<std::int32_t> _startLevel;
    bool _started = false;
    std::vector<std::string> _startupErrors;
    std::unique_ptr<RuntimeSettings::IFrameRateControl> _frameRate;
    std::unique_ptr<Content::PublishedContent> _content;
    std::unique_ptr<scene::Scene> _scene;
    std::shared_ptr<canvas::Assets> _uiAssets;
    std::uint64_t _inputHook = 0;
    std::uint64_t _tweenHook = 0;
    std::uint64_t _updateHook = 0;
    std::uint64_t _lateUpdateHook = 0;
    std::uint64_t _materialFlushHook = 0;
};

}  // namespace lotmerge
