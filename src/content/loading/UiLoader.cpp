/*
 * Loads the manifest before the layouts, because each layout is checked against the assets the
 * manifest fills in. Problems go into the report and loading carries on with the next file, so one
 * run can show faults from several files. A layout joins the result only after it was read, built
 * and checked without a single problem.
 */
#include "content/loading/UiLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/loading/JsonPositions.h"
#include "platform/canvas/Assets.h"
#include "platform/canvas/LayoutCheck.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::Content {

namespace {

constexpr const char* kManifest = "ui/assets.json";

// Relative paths are looked up through the content source under ui/, so "fonts/a.ttf" becomes
// "ui/fonts/a.ttf"; absolute paths bypass the source and are opened on disk. Binary mode keeps the
// bytes unchanged, and a file that does not open gives nullopt.
std::optional<std::string> ReadAsset(const ContentSource& source, const std::string& path) {
    const std::filesystem::path p(path);
    if (!p.is_absolute()) return source.Read("ui/" + path);
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

UserInterface LoadUserInterface(const ContentSource& source, Diagnostics& report) {
    UserInterface ui;
    const std::vector<std::string> layouts = source.ListJson("ui/layouts");
    if (!source.Exists(kManifest)) {
        if (!layouts.empty())
            report.Error(source.DisplayPath(kManifest), "", {},
                         "missing: the layouts in ui/layouts name their fonts and sprites here");
        return ui;
    }
    // Created before the manifest is read: even when that read fails, the layout loop below still
    // dereferences Assets.
    ui.Assets = std::make_shared<canvas::Assets>();
    const std::optional<std::string> manifest = source.Read(kManifest);
    if (!manifest) {
        report.Error(source.DisplayPath(kManifest), "", {}, "cannot read the file");
    } else {
        // Problems name a JSON pointer; the scan of the same text turns it into a position for the
        // report.
        const JsonPositions positions = JsonPositions::Scan(*manifest);
        const auto problems = ui.Assets->LoadManifestText(
            *manifest, source.DisplayPath(kManifest),
            [&source](const std::string& path) { return ReadAsset(source, path); });
        for (const canvas::AssetProblem& p : problems)
            report.Error(source.DisplayPath(kManifest), p.pointer, positions.ValueAt(p.pointer),
                         p.message);
    }
    for (const std::string& file : layouts) {
        const std::optional<std::string> text = source.Read(file);
        if (!text) {
            report.Error(source.DisplayPath(file), "", {}, "cannot read the file");
            continue;
        }
        // The template is named after the file without folder or extension:
        // "ui/layouts/lobby.json" gives "lobby".
        std::string name = std::filesystem::path(file).stem().string();
        std::shared_ptr<const scene::Template> layout;
        // Caught per file, so a layout that cannot be built costs only itself and the loop goes
        // on.
        try {
            layout = scene::Template::FromText(*text, std::move(name), source.DisplayPath(file));
        } catch (const scene::TemplateError& e) {
            report.Error(source.DisplayPath(file), "", {}, e.what());
            continue;
        }
        const JsonPositions positions = JsonPositions::Scan(*text);
        const auto problems = canvas::CheckLayout(*layout, *ui.Assets);
        for (const canvas::LayoutProblem& p : problems)
            report.Error(source.DisplayPath(file), p.pointer, positions.ValueAt(p.pointer),
                         p.message);
        if (problems.empty()) ui.Layouts.push_back({file, std::move(layout)});
    }
    return ui;
}

}  // namespace lotmerge::Content
