#include "root/GameApplication.h"

#include <optional>
#include <string>
#include <system_error>

#include "content/ContentSet.h"
#include "content/PublishedContent.h"
#include "content/level/ContentChecks.h"
#include "content/level/SceneFile.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/DirectorySource.h"
#include "content/settings/IFrameRateControl.h"
#include "content/settings/SettingsManager.h"
#include "feedback/AnalyticsIntegrations.h"
#include "feedback/MaterialBlockLookup.h"
#include "flow/PlayerProfile.h"
#include "frame/ArchetypeLookup.h"
#include "frame/CustomBootstrap.h"
#include "platform/canvas/Assets.h"
#include "platform/canvas/EventSystem.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateError.h"
#include "platform/tween/Tween.h"
#include "support/pooling/TemplateLibrary.h"

namespace lotmerge {

namespace {

// The settings manager's frame-rate request, applied to the engine (which has no vsync of its
// own: pacing belongs to the front end).
class EngineFrameRate final : public RuntimeSettings::IFrameRateControl {
public:
    explicit EngineFrameRate(engine::Engine& engine) : _engine(engine) {}
    void SetTargetFrameRate(int framesPerSecond) override {
        _engine.SetTargetFrameRate(framesPerSecond);
    }
    void SetVSync(bool) override {}

private:
    engine::Engine& _engine;
};

}  // namespace

GameApplication::GameApplication(engine::Engine& engine)
    : _engine(engine), _frameRate(std::make_unique<EngineFrameRate>(engine)) {
    using engine::StartupPhase;
    _engine.AddStartupHook(StartupPhase::SubsystemRegistration, "PlayerProfile.ResetOnReload",
                           [] { Profile::PlayerProfile::ResetOnReload(); });
    _engine.AddStartupHook(StartupPhase::BeforeSplashScreen, "ArchetypeLookup.Initialize",
                           [] { EntitiesExt::ArchetypeLookup::Initialize(); });
    _engine.AddStartupHook(
        StartupPhase::BeforeSceneLoad, "AutomaticCustomWorldBootstrap.Initialize",
        [this] { EntitiesExt::AutomaticCustomWorldBootstrap::Initialize(_engine); });
    // After the scene's late update is hooked, so blocks set there reach their renderers in
    // the same frame.
    _engine.AddStartupHook(StartupPhase::AfterSceneLoad, "MaterialBlockLookup.Init", [this] {
        if (_scene) _materialFlushHook = Visuals::MaterialBlockLookup::Init(_engine);
    });
    _engine.AddStartupHook(StartupPhase::AfterSceneLoad, "SocialAppEventsIntegration.InitOnLoad",
                           [this] {
                               if (_scene) Analytics::SocialAppEventsIntegration::InitOnLoad();
                           });
}

const Content::ContentSet* GameApplication::Content() const {
    return _content ? &_content->Set() : nullptr;
}

GameApplication::~GameApplication() {
    Stop();
}

void GameApplication::SetContentFolder(std::filesystem::path folder) {
    _contentFolder = std::move(folder);
}

bool GameApplication::Start() {
    if (_started) return IsRunning();
    _started = true;
    _startupErrors.clear();
    _engine.Startup([this] { LoadScene(); });
    return IsRunning();
}

void GameApplication::Fail(std::string line) {
    log::Error("{}", line);
    _startupErrors.push_back(std::move(line));
}

bool GameApplication::ApplyStartLevel() {
    if (!_startLevel) return true;
    const auto count = static_cast<std::int32_t>(_content->Set().LevelList().AllLevels().size());
    const std::int32_t level = *_startLevel;
    if (level < 0 || level >= count) {
        // A mistyped choice of the person starting the game, not a fault of the content: one
        // line for the command line, not logged as an error as well.
        _startupErrors.push_back("level " + std::to_string(level) +
                                 " is not in the level list (levels 0 to " +
                                 std::to_string(count - 1) + ")");
        return false;
    }
    using Profile::PlayerProfile;
    // The level spawner plays the level of the day count while that is inside the list, and an
    // unfinished level again beyond it: either way it keeps the level set here.
    if (PlayerProfile::ProgressDay() < count) PlayerProfile::SetProgressDay(level);
    PlayerProfile::SetCurrentLevel(level);
    PlayerProfile::ClearDayData();
    return true;
}

void GameApplication::LoadScene() {
    std::error_code ec;
    if (!std::filesystem::is_directory(_contentFolder, ec)) {
        Fail(_contentFolder.string() + ": the content folder does not exist");
        return;
    }
    Templates::TemplateLibrary::Global().SetContentRoot(_contentFolder);

    // Every check lotmerge-check runs: content it rejects never starts.
    const Content::DirectorySource source(_contentFolder);
    Content::LoadResult loaded = Levels::ContentChecks::LoadAndCheck(source);
    for (const Content::Diagnostic& d : loaded.Report.All())
        if (d.Severity == Content::Severity::Warning) log::Warning("{}", d.ToString());
    if (!loaded.Ok()) {
        for (const Content::Diagnostic& d : loaded.Report.All())
            if (d.Severity == Content::Severity::Error) Fail(d.ToString());
        return;
    }
    // The canvases draw and measure with the content's fonts and sprites.
    _uiAssets = std::move(loaded.Ui.Assets);
    canvas::Assets::SetCurrent(_uiAssets.get());
    // What the scene's objects reach at set-up: the settings, the records by id, the content.
    _content =
        std::make_unique<Content::PublishedContent>(std::move(loaded.Records), _frameRate.get());

    if (!ApplyStartLevel()) {
        _content.reset();
        return;
    }

    const std::string file(Levels::MainScenePath);
    const std::optional<std::string> text = source.Read(file);
    if (!text) {
        Fail(source.DisplayPath(file) + ": cannot read the main scene" +
             source.ReadProblemNote(file));
        _content.reset();
        return;
    }
    auto built = std::make_unique<scene::Scene>();
    try {
        const auto tmpl = Levels::ParseSceneFile(*text, "Main", source.DisplayPath(file));
        built->Instantiate(*tmpl);
        // The user interface's layouts, each a root of the scene, in path order.
        for (const Content::UiLayout& layout : loaded.Ui.Layouts)
            built->Instantiate(*layout.Layout);
    } catch (const scene::TemplateError& e) {
        Fail(e.what());
        built.reset();
        _content.reset();
        return;
    }
    _scene = std::move(built);
    // After the front end has fed the pointer (its input callback came first): a press on the
    // canvas is the canvas's and never reaches the game's touch input.
    _inputHook =
        _engine.AddLoopCallback(engine::LoopPhase::Input, [] { canvas::EventSystem::Process(); });
    _tweenHook = tween::Tweens::AttachTo(_engine);
    _updateHook = _engine.AddLoopCallback(engine::LoopPhase::Update, [this] {
        if (_scene) _scene->Update(engine::Time::DeltaTime());
    });
    _lateUpdateHook = _engine.AddLoopCallback(engine::LoopPhase::LateUpdate, [this] {
        if (_scene) _scene->LateUpdate(engine::Time::DeltaTime());
    });
}

void GameApplication::Stop() {
    if (!_started) return;
    _started = false;
    for (std::uint64_t* hook :
         {&_inputHook, &_tweenHook, &_updateHook, &_lateUpdateHook, &_materialFlushHook}) {
        if (*hook) _engine.RemoveLoopCallback(*hook);
        *hook = 0;
    }
    // Quitting is losing focus, which saves the profile: a game that never came up (its content
    // would not load) has played nothing worth a save and leaves the save file as it was.
    if (IsRunning()) _engine.RequestQuit();
    // Scene objects go first: their entities and subscriptions are released while the world
    // and the records they point at still exist.
    _scene.reset();
    tween::Tweens::KillAll();
    canvas::EventSystem::Reset();
    EntitiesExt::AutomaticCustomWorldBootstrap::Shutdown();
    _content.reset();
    if (canvas::Assets::Current() == _uiAssets.get()) canvas::Assets::SetCurrent(nullptr);
    _uiAssets.reset();
}

}  // namespace lotmerge
