/*
 * Turns a content source into a record set and a report in fixed phases: settings, record files
 * and music are read, references are resolved, the cross-record checks follow, and the interface
 * comes last. The phases write to the one report in the result, and a file that fails is skipped
 * rather than ending the load. Resolving waits until the record files are read, since a record may
 * name one from a later file; the validator in turn needs the resolved references.
 */
#include "content/loading/ContentLoader.h"

#include <fmt/format.h>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "content/audio/AudioEvent.h"
#include "content/loading/ContentValidator.h"
#include "content/loading/DirectorySource.h"
#include "content/loading/Json.h"
#include "content/loading/JsonPositions.h"
#include "content/loading/LoadContext.h"
#include "content/loading/RecordReader.h"

namespace lotmerge::Content {

LoadResult ContentLoader::Load(const ContentSource& source) {
    LoadResult result{std::make_unique<ContentSet>(), {}, {}};
    LoadContext context(source, result.Report);
    RecordReader reader(context, *result.Records);

    using SettingsRead = void (RecordReader::*)(const std::string&, const Json&);
    // This table drives both the check for unknown files and the reading, so a new settings file
    // needs an entry here and a mention in the warning text below.
    const std::array<std::pair<std::string_view, SettingsRead>, 5> settings{{
        {"settings/game.json", &RecordReader::ReadGameSettings},
        {"settings/ui.json", &RecordReader::ReadUISettings},
        {"settings/sfx.json", &RecordReader::ReadSFXSettings},
        {"settings/fx.json", &RecordReader::ReadFXSettings},
        {"settings/monetization.json", &RecordReader::ReadMonetizationSettings},
    }};
    // A folder that cannot be listed would leave its records out without a word, and the
    // lines that follow ("no map has the id ...") would mislead.
    for (const std::string_view folder : {"settings", "records", "ui"})
        for (const ContentSource::Unlisted& u : source.UnlistedFolders(folder))
            context.Error(
                {u.Path, ""},
                fmt::format("cannot read the folder: {}; what it holds is not loaded", u.Reason));
    for (const std::string& file : source.ListJson("settings")) {
        bool known = false;
        for (const auto& [name, read] : settings)
            known = known || name == file;
        if (!known) {
            context.Warning({file, ""},
                            "not a settings file of the game (game.json, ui.json, sfx.json, "
                            "fx.json, monetization.json); it is ignored");
        }
    }
    // Goes by the table rather than the listing, so a missing file is noticed and the reading
    // order is fixed.
    for (const auto& [name, read] : settings) {
        const std::string file(name);
        if (!source.Exists(file)) {
            context.Error({file, ""}, "missing settings file");
            continue;
        }
        if (std::optional<Json> root = context.ParseFile(file)) (reader.*read)(file, *root);
    }

    const std::vector<std::string> recordFiles = source.ListJson("records");
    if (recordFiles.empty()) context.Error({"records", ""}, "no record files (records/*.json)");
    for (const std::string& file : recordFiles) {
        if (std::optional<Json> root = context.ParseFile(file)) reader.ReadRecordsFile(file, *root);
    }

    // Music has a record of its own, loaded by resource path (optional: without it the
    // scene's music player has nothing to play, which the scene check reports).
    const std::string music =
        std::string(kResourcesFolder) + "/" + Audio::MusicSettings::ResourcePath + ".json";
    // A music file that exists but does not load leaves null here, with its error in the report.
    if (source.Exists(music)) result.Records->_musicSettings = context.LoadMusicSettings(music);

    context.ResolveAll();
    reader.Finish();
    ContentValidator(context, *result.Records, reader.LevelListOrigin()).Run();
    result.Ui = LoadUserInterface(source, result.Report);
    // Faults were added phase by phase. Sorting waits until the interface has added its own, so
    // that the lines of one file stand together.
    result.Report.SortByPlace();
    return result;
}

LoadResult ContentLoader::LoadDirectory(const std::filesystem::path& root) {
    return Load(DirectorySource(root));
}

}  // namespace lotmerge::Content
