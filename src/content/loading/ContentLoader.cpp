#include "content/loading/ContentLoader.h"

#include <fmt/format.h>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "content/loading/ContentValidator.h"
#include "content/loading/DirectorySource.h"
#include "content/loading/Json.h"
#include "content/loading/JsonPositions.h"
#include "content/loading/LoadContext.h"
#include "content/loading/RecordReader.h"

namespace lotmerge::Content {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// nlohmann's text after its "[json.exception...] parse error at line L, column C: " prefix.
std::string ParseErrorText(const std::string& what) {
    const std::size_t at = what.find("parse error");
    if (at == std::string::npos) return what;
    const std::size_t colon = what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Reads and parses one file; reports what is wrong and returns nothing when it is unusable.
std::optional<Json> ParseFile(LoadContext& context, const std::string& file) {
    const Origin top{file, ""};
    std::optional<std::string> text = context.Source().Read(file);
    if (!text) {
        context.Error(top, "cannot read the file");
        return std::nullopt;
    }
    std::string_view body = *text;
    if (body.starts_with(kBom)) body.remove_prefix(kBom.size());
    try {
        Json root = Json::parse(body, nullptr, true, true);
        JsonPositions positions = JsonPositions::Scan(body);
        for (const auto& dup : positions.DuplicateKeys()) {
            context.Report().Error(context.Source().DisplayPath(file), dup.Pointer, dup.Position,
                                   "this key is given twice in one object; only the later value "
                                   "counts");
        }
        context.SetPositions(file, std::move(positions));
        return root;
    } catch (const Json::parse_error& e) {
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        context.Report().Error(context.Source().DisplayPath(file), "",
                               JsonPositions::PositionOfOffset(body, offset),
                               "malformed JSON: " + ParseErrorText(e.what()));
    } catch (const Json::exception& e) {
        context.Report().Error(context.Source().DisplayPath(file), "", {},
                               "malformed JSON: " + ParseErrorText(e.what()));
    }
    return std::nullopt;
}

}  // namespace

LoadResult ContentLoader::Load(const ContentSource& source) {
    LoadResult result{std::make_unique<ContentSet>(), {}, {}};
    LoadContext context(source, result.Report);
    RecordReader reader(context, *result.Records);

    using SettingsRead = void (RecordReader::*)(const std::string&, const Json&);
    const std::array<std::pair<std::string_view, SettingsRead>, 5> settings{{
        {"settings/game.json", &RecordReader::ReadGameSettings},
        {"settings/ui.json", &RecordReader::ReadUISettings},
        {"settings/sfx.json", &RecordReader::ReadSFXSettings},
        {"settings/fx.json", &RecordReader::ReadFXSettings},
        {"settings/monetization.json", &RecordReader::ReadMonetizationSettings},
    }};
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
    for (const auto& [name, read] : settings) {
        const std::string file(name);
        if (!source.Exists(file)) {
            context.Error({file, ""}, "missing settings file");
            continue;
        }
        if (std::optional<Json> root = ParseFile(context, file)) (reader.*read)(file, *root);
    }

    const std::vector<std::string> recordFiles = source.ListJson("records");
    if (recordFiles.empty()) context.Error({"records", ""}, "no record files (records/*.json)");
    for (const std::string& file : recordFiles) {
        if (std::optional<Json> root = ParseFile(context, file))
            reader.ReadRecordsFile(file, *root);
    }

    context.ResolveAll();
    reader.Finish();
    ContentValidator(context, *result.Records, reader.LevelListOrigin()).Run();
    result.Ui = LoadUserInterface(source, result.Report);
    result.Report.SortByPlace();
    return result;
}

LoadResult ContentLoader::LoadDirectory(const std::filesystem::path& root) {
    return Load(DirectorySource(root));
}

}  // namespace lotmerge::Content
