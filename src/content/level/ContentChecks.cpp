/*
 * Checks content by building from it what the game would build: templates and the main scene are
 * instantiated in scratch scenes, and each map's walkable geometry is hashed and compared with the
 * hash stored in its graph file. Faults in a map should name the line it was written on, so the
 * record files are parsed again to link map ids to their origins. Examine gathers the state of one
 * map without reporting anything; CheckMaps turns that state into errors, and BakeStaleGraphs
 * turns the same state into fresh graph bytes, which it returns to the caller rather than writes.
 */
#include "content/level/ContentChecks.h"

#include <fmt/format.h>

#include <exception>
#include <map>
#include <optional>
#include <set>

#include "content/LoadedContent.h"
#include "content/level/LevelSpawner.h"
#include "content/level/MapGeometry.h"
#include "content/level/SceneFile.h"
#include "content/loading/DirectorySource.h"
#include "content/loading/JsonPositions.h"
#include "content/records/MapData.h"
#include "platform/nav/GraphFile.h"
#include "platform/nav/NavBaker.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateError.h"
#include "support/pooling/GenericPooler.h"
#include "support/pooling/TemplateLibrary.h"

namespace lotmerge::Levels {

namespace {

using Content::ContentSource;
using Content::Diagnostics;
using Json = nlohmann::ordered_json;

// Where one map record was written: its file, its JSON pointer, its raw value, and the file's
// positions, so faults can name the line.
struct MapOrigin {
    std::string File;
    // Points at the map object itself, such as /maps/2; pointers to its fields are appended to
    // this.
    std::string Pointer;
    Json Record;
    // Shared because all maps of one file use the same scan of its text.
    std::shared_ptr<const Content::JsonPositions> Positions;
};

// Parses JSON in which comments are allowed and gives nothing on failure. The depth test comes
// first, so text nested too deeply never reaches the parser.
std::optional<Json> ParseWithComments(std::string_view text) {
    if (Content::JsonPositions::FirstPastDepth(text))
        return std::nullopt;  // reported by the loader
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const std::exception&) {
        return std::nullopt;  // the loader has reported it
    }
}

// Links each map's text id to the place it was written. Files that do not read, parse or hold a
// "maps" list are passed over without a report, and a map left out here simply has no origin later
// on.
std::map<std::string, MapOrigin> FindMapRecords(const ContentSource& source) {
    std::map<std::string, MapOrigin> out;
    for (const std::string& file : source.ListJson("records")) {
        const std::optional<std::string> text = source.Read(file);
        if (!text) continue;
        const std::optional<Json> root = ParseWithComments(*text);
        if (!root || !root->is_object() || !root->contains("maps") || !(*root)["maps"].is_array())
            continue;
        // Scanned only once the file is known to hold a map list, which spares the work for the
        // other record files.
        auto positions =
            std::make_shared<const Content::JsonPositions>(Content::JsonPositions::Scan(*text));
        const Json& maps = (*root)["maps"];
        for (std::size_t i = 0; i < maps.size(); ++i) {
            // Skipped entries still count in the index, so the pointer of a later map matches its
            // real position in the list.
            if (!maps[i].is_object() || !maps[i].contains("id") || !maps[i]["id"].is_string())
                continue;
            // A later definition wins, as it does in the loader.
            out[maps[i]["id"].get<std::string>()] =
                MapOrigin{file, fmt::format("/maps/{}", i), maps[i], positions};
        }
    }
    return out;
}

// Translates the places the checks work with into the display path, pointer and text position a
// diagnostic needs. It holds references, so the source and the report must outlive it.
class Reporter {
public:
    Reporter(const ContentSource& source, Diagnostics& report) : _source(source), _report(report) {}

    // The pointer is relative to the map: "/elements/5/template" on a map at "/maps/2" is reported
    // at "/maps/2/elements/5/template", and the line is looked up under that full pointer. A map
    // without an origin is reported against the records folder as a whole.
    void Error(const MapOrigin* at, const std::string& pointer, std::string message) {
        if (!at) {
            _report.Error(_source.DisplayPath("records"), "", {}, std::move(message));
            return;
        }
        const std::string full = at->Pointer + pointer;
        _report.Error(_source.DisplayPath(at->File), full, at->Positions->ValueAt(full),
                      std::move(message));
    }
    void FileError(const std::string& file, std::string message) {
        _report.Error(_source.DisplayPath(file), "", {}, std::move(message));
    }
    void Error(const std::string& file, std::string pointer, Content::TextPosition at,
               std::string message) {
        _report.Error(_source.DisplayPath(file), std::move(pointer), at, std::move(message));
    }
    void Warning(const std::string& file, std::string pointer, Content::TextPosition at,
                 std::string message) {
        _report.Warning(_source.DisplayPath(file), std::move(pointer), at, std::move(message));
    }

private:
    const ContentSource& _source;
    Diagnostics& _report;
};

// The agents every map is baked with; null (reported) when the file is missing or unsound.
Json ReadAgents(const ContentSource& source, Reporter& reporter, bool& ok) {
    // Cleared up front so that each early return counts as a failure. Callers decide by this flag,
    // not by the returned value.
    ok = false;
    const std::optional<std::string> text = source.Read(NavAgentsPath);
    // Read gives nothing both for an absent file and for one that cannot be read; Exists tells the
    // two apart, so the message names the real cause.
    if (!text && source.Exists(NavAgentsPath)) {
        reporter.FileError(NavAgentsPath, "cannot be read" + source.ReadProblemNote(NavAgentsPath));
        return nullptr;
    }
    if (!text) {
        reporter.FileError(NavAgentsPath,
                           "missing: it lists the agents (graphs) every map's navigation mesh "
                           "is baked for");
        return nullptr;
    }
    const std::optional<Json> root = ParseWithComments(*text);
    if (!root || !root->is_object() || !root->contains("agents") || !(*root)["agents"].is_array()) {
        reporter.FileError(NavAgentsPath,
                           "expected an object with an \"agents\" list (see tools/bake/README.md)");
        return nullptr;
    }
    // Held to the rules of every other content file: a key given twice is an error, a key the
    // file does not have a warning.
    const Content::JsonPositions positions = Content::JsonPositions::Scan(*text);
    // Neither a repeated key nor an unknown one clears the flag, so the maps are still checked
    // against the agents that were read.
    for (const auto& dup : positions.DuplicateKeys())
        reporter.Error(NavAgentsPath, dup.Pointer, dup.Position,
                       "this key is given twice in one object; only the later value counts");
    for (const auto& item : root->items())
        if (item.key() != "agents")
            reporter.Warning(
                NavAgentsPath, "/" + Content::JsonPositions::EscapeSegment(item.key()),
                positions.KeyAt("/" + Content::JsonPositions::EscapeSegment(item.key())),
                fmt::format("unknown field \"{}\" (expected \"agents\")", item.key()));
    ok = true;
    return (*root)["agents"];
}

// Gives nothing for a map without an origin and for a field that is absent, not a string or empty.
// Callers treat these cases alike, as a map that names no graph.
std::optional<std::string> GraphPathOf(const MapOrigin* origin) {
    if (!origin || !origin->Record.contains("pathfindingGraph")) return std::nullopt;
    const Json& v = origin->Record["pathfindingGraph"];
    if (!v.is_string() || v.get<std::string>().empty()) return std::nullopt;
    return v.get<std::string>();
}

constexpr const char* kRebake = "rebake it with lotmerge-check --bake-nav";

// One map: its origin, its geometry as the baker reads it, and what its graph file holds.
struct MapState {
    // Points into the result of FindMapRecords, which must outlive this state.
    const MapOrigin* Origin = nullptr;
    MapGeometry Geometry;
    nav::BakeFileReadResult Bake;
    // Computed only when the geometry reads for baking; otherwise it stays 0 and must not be
    // compared.
    std::uint64_t Hash = 0;
    std::optional<std::string> GraphPath;
    bool GraphMissing = false;
    std::string GraphUnreadable;  // why the file is no graph file
    // True only when the graph file was read and the geometry can be baked, because both hashes
    // are needed to tell.
    bool Stale = false;
    std::uint64_t StoredHash = 0;
};

// Works from the geometry to the graph file and stops at the first finding that leaves nothing
// further to compare. At most one of GraphMissing, GraphUnreadable and Stale is therefore set, and
// callers may test them in any order.
MapState Examine(const MapData& map, const ContentSource& source,
                 const std::map<std::string, MapOrigin>& origins, const Json& agents) {
    MapState s;
    const auto found = origins.find(map.StringId());
    s.Origin = found == origins.end() ? nullptr : &found->second;
    s.Geometry = BuildMapGeometry(map, source, agents);
    s.Bake = ReadMapGeometry(s.Geometry, "walkable geometry of map '" + map.StringId() + "'");
    // The hash covers the graph settings as well as the geometry, so a change to the agents makes
    // a graph stale even if the map itself is untouched.
    if (s.Bake.Ok()) s.Hash = nav::GeometryHash(s.Bake.file.input, s.Bake.file.graphs);
    s.GraphPath = GraphPathOf(s.Origin);
    if (!s.GraphPath) return s;
    const std::optional<std::string> bytes = source.Read(*s.GraphPath);
    if (!bytes && source.Exists(*s.GraphPath)) {
        s.GraphUnreadable = "it cannot be read" + source.ReadProblemNote(*s.GraphPath);
        return s;
    }
    if (!bytes) {
        s.GraphMissing = true;
        return s;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const nav::GraphFileReadResult graph = nav::ReadGraphFile({data, bytes->size()});
    if (!graph.Ok()) {
        s.GraphUnreadable = graph.error;
        return s;
    }
    s.StoredHash = graph.contents.geometryHash;
    // Geometry that cannot be baked has no hash, so the graph is not called stale; CheckMaps
    // reports the bake error for such a map instead.
    s.Stale = s.Bake.Ok() && s.StoredHash != s.Hash;
    return s;
}

// Each unusable template once per map, at the first element that uses it.
void ReportElementProblems(const MapData& map, const MapState& s, Reporter& reporter) {
    // Keyed by template path, so a template that fails at elements 3, 7 and 9 yields one error,
    // placed at whichever of them comes first in the problem list.
    std::set<std::string> seen;
    for (const MapGeometry::Problem& p : s.Geometry.Problems) {
        const MapElementData& data = map.Elements()[p.Element];
        if (!seen.insert(data.Template.Path).second) continue;
        // Counted over all elements of the map rather than over the problems, so the message shows
        // how far a faulty template reaches.
        std::size_t uses = 0;
        for (const MapElementData& e : map.Elements())
            uses += e.Template.Path == data.Template.Path ? 1 : 0;
        const std::string who =
            uses > 1 ? fmt::format("template \"{}\" (used by {} elements of the map)",
                                   data.Template.Path, uses)
                     : fmt::format("template \"{}\"", data.Template.Path);
        reporter.Error(s.Origin, fmt::format("/elements/{}/template", p.Element),
                       fmt::format("{}: {}", who, p.Message));
    }
}

}  // namespace

Content::LoadResult ContentChecks::LoadAndCheck(const ContentSource& source) {
    Content::LoadResult result = Content::ContentLoader::Load(source);
    // The checks run whether or not the load reported errors, so one pass lists the faults of
    // both. Sorting waits until the last check has added its own.
    RunAll(source, *result.Records, result.Report);
    result.Report.SortByPlace();
    return result;
}

// The checks do not depend on each other's outcome: faults found by one do not keep the next from
// running.
void ContentChecks::RunAll(const ContentSource& source, const Content::ContentSet& content,
                           Diagnostics& report) {
    CheckTemplates(source, content, report);
    CheckMaps(source, content, report);
    CheckScene(source, content, report);
}

void ContentChecks::CheckTemplates(const ContentSource& source, const Content::ContentSet& content,
                                   Diagnostics& report) {
    Reporter reporter(source, report);
    // Template fields may name content records (a visitor's kinds): look them up in what is
    // being checked.
    const Content::ContentSet* previousContent = Content::LoadedContent::Current();
    Content::LoadedContent::SetCurrent(&content);
    scene::Scene scratch;
    scene::SceneObject& holder = scratch.CreateObject("template check");
    // Each template is instantiated beneath this inactive object and never at the top of the
    // scratch scene.
    holder.SetActive(false);
    // Templates in a folder that cannot be listed would not turn up in the loop below, so the
    // folder itself is reported.
    for (const Content::ContentSource::Unlisted& u : source.UnlistedFolders("templates"))
        reporter.FileError(u.Path, fmt::format("cannot read the folder: {}; its templates are "
                                               "not checked",
                                               u.Reason));
    for (const std::string& file : source.ListJson("templates")) {
        // Cuts the folder and the extension off: "templates/props/tree.json" has 25 characters, of
        // which 15 are "templates/" and ".json", leaving the 10 of "props/tree".
        const std::string path =
            file.substr(std::string_view("templates/").size(),
                        file.size() - std::string_view("templates/.json").size());
        std::string error;
        const auto tmpl = ReadContentTemplate(source, path, error);
        if (!tmpl) {
            reporter.FileError(file, error);
            continue;
        }
        try {
            // Reading the template is not enough, since some faults show only when its components
            // are built. The copy is destroyed at once so that copies do not pile up in the
            // scratch scene, and an exception costs only this file: the loop goes on to the next.
            scratch.DestroyImmediate(scratch.Instantiate(*tmpl, &holder));
        } catch (const std::exception& e) {
            reporter.FileError(file, fmt::format("cannot be built: {}", e.what()));
        }
    }
    Content::LoadedContent::SetCurrent(previousContent);
}

void ContentChecks::CheckMaps(const ContentSource& source, const Content::ContentSet& content,
                              Diagnostics& report) {
    Reporter reporter(source, report);
    bool agentsOk = false;
    const Json agents = ReadAgents(source, reporter, agentsOk);
    const std::map<std::string, MapOrigin> origins = FindMapRecords(source);
    for (const auto& map : content.MapRecords()) {
        const MapState s = Examine(*map, source, origins, agents);
        // Comes before the agents test, so unusable element templates are reported even when the
        // agents file is at fault.
        ReportElementProblems(*map, s, reporter);
        // Without agents there is nothing to bake for, and graph errors on each map would only
        // echo the one already reported for the agents file.
        if (!agentsOk) continue;
        if (!s.GraphPath) {
            reporter.Error(s.Origin, "",
                           fmt::format("the map has no navigation graph: give it "
                                       "\"pathfindingGraph\": \"nav/{}.nav\" and bake it with "
                                       "lotmerge-check --bake-nav",
                                       map->StringId()));
            continue;
        }
        if (!s.Bake.Ok()) {
            reporter.Error(
                s.Origin, "",
                fmt::format("the map's walkable geometry cannot be baked: {}", s.Bake.error));
            continue;
        }
        // The geometry is known to bake by now, so the advice to bake or rebake given in these
        // messages can be followed.
        if (s.GraphMissing) {
            reporter.Error(s.Origin, "/pathfindingGraph",
                           fmt::format("the navigation graph {} is missing; bake it with "
                                       "lotmerge-check --bake-nav",
                                       source.DisplayPath(*s.GraphPath)));
        } else if (!s.GraphUnreadable.empty()) {
            reporter.Error(
                s.Origin, "/pathfindingGraph",
                fmt::format("{} is not a navigation graph ({}); {}",
                            source.DisplayPath(*s.GraphPath), s.GraphUnreadable, kRebake));
        } else if (s.Stale) {
            reporter.Error(
                s.Origin, "/pathfindingGraph",
                fmt::format("the navigation graph {} is older than the map: it was baked from "
                            "other walkable geometry or agents (hash {:016x}, the map now "
                            "gives {:016x}); {}",
                            source.DisplayPath(*s.GraphPath), s.StoredHash, s.Hash, kRebake));
        }
    }
}

void ContentChecks::CheckScene(const ContentSource& source, const Content::ContentSet& content,
                               Diagnostics& report) {
    Reporter reporter(source, report);
    const std::string file(MainScenePath);
    const std::optional<std::string> text = source.Read(file);
    if (!text && source.Exists(file)) {
        reporter.FileError(file, "cannot be read" + source.ReadProblemNote(file));
        return;
    }
    if (!text) {
        reporter.FileError(file, "missing: the game starts from this scene");
        return;
    }
    // The scene's fields name templates (through the template library) and content records
    // (through the loaded content): point both at what is being checked, then put them back.
    auto& library = Templates::TemplateLibrary::Global();
    // Taken as a copy, because the library's root is about to be overwritten and must be put back
    // at the end.
    const std::filesystem::path previousRoot = library.ContentRoot();
    // Only a directory source has a folder to point the template library at. With another kind of
    // source the library keeps the root it has, and nothing is restored for it below.
    const auto* directory = dynamic_cast<const Content::DirectorySource*>(&source);
    if (directory) library.SetContentRoot(directory->Root());
    const Content::ContentSet* previousContent = Content::LoadedContent::Current();
    Content::LoadedContent::SetCurrent(&content);
    try {
        // Parsing and instantiating share one catch, so the first exception becomes the scene's
        // error and ends the look at its contents. The scratch scene is local to this block and is
        // gone before the previous content and root are put back.
        const auto tmpl = ParseSceneFile(*text, "Main", source.DisplayPath(file));
        scene::Scene scratch;
        scene::SceneObject& holder = scratch.CreateObject("scene check");
        holder.SetActive(false);
        scene::SceneObject& root = scratch.Instantiate(*tmpl, &holder);
        // The two searches are independent, so a scene that lacks both components gets both
        // errors.
        if (root.GetComponentsInChildren<Pooling::GenericPooler>(true).empty())
            reporter.FileError(file, "has no GenericPooler: nothing could be placed or spawned");
        if (root.GetComponentsInChildren<LevelSpawner>(true).empty())
            reporter.FileError(file, "has no LevelSpawner: no level would ever be built");
    } catch (const std::exception& e) {
        reporter.FileError(file, e.what());
    }
    Content::LoadedContent::SetCurrent(previousContent);
    if (directory) library.SetContentRoot(previousRoot);
}

// Judges maps with the same Examine that CheckMaps uses, so both agree on which graphs are out of
// date. Nothing is written here: each result carries the path and bytes for the caller to store.
std::vector<ContentChecks::BakedGraph> ContentChecks::BakeStaleGraphs(
    const ContentSource& source, const Content::ContentSet& content, Diagnostics& report) {
    std::vector<BakedGraph> out;
    Reporter reporter(source, report);
    bool agentsOk = false;
    const Json agents = ReadAgents(source, reporter, agentsOk);
    if (!agentsOk) return out;
    const std::map<std::string, MapOrigin> origins = FindMapRecords(source);
    for (const auto& map : content.MapRecords()) {
        const MapState s = Examine(*map, source, origins, agents);
        if (!s.GraphPath) continue;  // the check names what to add
        // A map whose graph file reads but whose geometry cannot be baked also counts as not
        // needed, since Stale stays false for it. CheckMaps is where that map is reported.
        const bool needed = s.GraphMissing || !s.GraphUnreadable.empty() || s.Stale;
        if (!needed) continue;
        // Reached only with a graph that is missing or unreadable, because a stale one implies
        // geometry that bakes.
        if (!s.Bake.Ok()) {
            reporter.Error(
                s.Origin, "",
                fmt::format("the map's walkable geometry cannot be baked: {}", s.Bake.error));
            continue;
        }
        // Baked from the very input and graph settings that Examine hashed.
        nav::BakeResult baked = nav::BakeNavMesh(s.Bake.file.input, s.Bake.file.graphs);
        if (!baked.Ok()) {
            reporter.Error(s.Origin, "",
                           fmt::format("baking the navigation graph failed: {}", baked.error));
            continue;
        }
        out.push_back({map->StringId(), *s.GraphPath, std::move(baked.bytes)});
    }
    return out;
}

}  // namespace lotmerge::Levels
