// The content files that are not records: sound events and their WAV clips, the music
// settings record and effect templates, and the parsing every content file goes through.

#include <fmt/format.h>

#include <span>

#include "content/audio/AudioEvent.h"
#include "content/loading/JsonPositions.h"
#include "content/loading/LoadContext.h"
#include "content/loading/ObjectReader.h"
#include "platform/scene/Template.h"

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

}  // namespace

std::optional<Json> LoadContext::ParseFile(const std::string& file) {
    const Origin top{file, ""};
    std::optional<std::string> text = Source().Read(file);
    if (!text) {
        Error(top, "cannot read the file" + Source().ReadProblemNote(file));
        return std::nullopt;
    }
    // The mark is cut once, here, so the depth check, the parser and the position scan all count
    // offsets from the same first byte. body is a view into text, which has to stay alive as long
    // as it is used.
    std::string_view body = *text;
    if (body.starts_with(kBom)) body.remove_prefix(kBom.size());
    // This runs on the raw text before the parser, so too deep a document is refused without a
    // tree being built from it.
    if (const auto deep = JsonPositions::FirstPastDepth(body)) {
        Report().Error(Source().DisplayPath(file), "", *deep,
                       fmt::format("nested deeper than {} levels; content never needs that many",
                                   JsonPositions::kMaxDepth));
        return std::nullopt;
    }
    try {
        Json root = Json::parse(body, nullptr, true, true);
        // The tree holds one value for a repeated key, so duplicates have to be found in the text.
        // They are errors, yet the root is still returned, so the rest of the file gets checked
        // too.
        JsonPositions positions = JsonPositions::Scan(body);
        for (const auto& dup : positions.DuplicateKeys()) {
            Report().Error(Source().DisplayPath(file), dup.Pointer, dup.Position,
                           "this key is given twice in one object; only the later value counts");
        }
        SetPositions(file, std::move(positions));
        return root;
    } catch (const Json::parse_error& e) {
        // byte counts from 1 and is 0 when no place is known: byte 5 becomes offset 4, while 0
        // stays 0 instead of wrapping round.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        Report().Error(Source().DisplayPath(file), "",
                       JsonPositions::PositionOfOffset(body, offset),
                       "malformed JSON: " + ParseErrorText(e.what()));
    } catch (const Json::exception& e) {
        Report().Error(Source().DisplayPath(file), "", {},
                       "malformed JSON: " + ParseErrorText(e.what()));
    }
    return std::nullopt;
}

// Failures are cached as null beside the good clips: a bad file is tried once, its cause is
// reported at the first place that names it, and each later place gets a short error of its own.
std::shared_ptr<const audio::Clip> LoadContext::LoadClip(const std::string& file,
                                                         const Origin& namedAt) {
    if (const auto it = _clips.find(file); it != _clips.end()) {
        if (!it->second)
            Error(namedAt, fmt::format("the clip {} is unusable (reported there)",
                                       Source().DisplayPath(file)));
        return it->second;
    }
    std::shared_ptr<const audio::Clip> clip;
    if (!Source().Exists(file)) {
        Error(namedAt,
              fmt::format("no clip {} (the file does not exist)", Source().DisplayPath(file)));
    } else if (const std::optional<std::string> bytes = Source().Read(file); !bytes) {
        Error(namedAt, fmt::format("cannot read the clip {}", Source().DisplayPath(file)));
    } else {
        std::string why;
        clip = audio::ReadWav(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), file,
            why);
        if (!clip)
            Error(namedAt,
                  fmt::format("the clip {} is unusable: {}", Source().DisplayPath(file), why));
    }
    _clips.emplace(file, clip);
    return clip;
}

void ObjectReader::Clips(std::string_view key,
                         std::vector<std::shared_ptr<const audio::Clip>>& out) {
    out.clear();
    // Counts entries good or bad, so the warning below is for a list without entries: a list of
    // one broken path gives its error and no warning.
    std::size_t listed = 0;
    List(key, [&](const Json& item, const Origin& at) {
        ++listed;
        if (!item.is_string() || !IsContentPath(item.get_ref<const std::string&>())) {
            _context.Error(at, "expected the path of a WAV file under audio/" + Got(item));
            return;
        }
        // Paths are written relative to audio/: "horn.wav" loads "audio/horn.wav". A clip that
        // fails is left out, so the list never holds a null.
        if (auto clip = _context.LoadClip("audio/" + item.get<std::string>(), at))
            out.push_back(std::move(clip));
    });
    if (listed == 0) Warning(key, "no clips: the sound plays nothing");
}

// Accepts a template only when its root object itself has a ParticleObject; one on a child does
// not count. Otherwise the reference is emptied after the error, so nothing later picks up a
// template that cannot play.
void ObjectReader::Effect(std::string_view key, TemplateRef& out) {
    Template(key, out);
    if (!out.Asset) return;
    for (const scene::TemplateComponent& c : out.Asset->Root().components)
        if (c.type == "ParticleObject") return;
    Error(key, fmt::format("the template \"{}\" is no effect: its root object carries no "
                           "ParticleObject, so it would never play",
                           out.Path));
    out = {};
}

// The result is cached under its path even when null, so a broken file is parsed and reported once
// however many records name it. An error in a field does not void the event: it is still returned,
// and the report carries the fault.
std::shared_ptr<const Audio::AudioEvent> LoadContext::LoadAudioEvent(const std::string& file) {
    if (const auto it = _audioEvents.find(file); it != _audioEvents.end()) return it->second;
    std::shared_ptr<Audio::SimpleAudioEvent> event;
    if (std::optional<Json> root = ParseFile(file)) {
        const Origin top{file, ""};
        if (!root->is_object()) {
            Error(top, "a sound event is an object");
        } else {
            // The name is the path without folder and ending: "audio/ui/click.json" becomes
            // "ui/click". Both are cut by length alone, so the path must begin with "audio/" and
            // end with ".json".
            std::string name = file.substr(std::string_view("audio/").size());
            name.resize(name.size() - std::string_view(".json").size());
            event = std::make_shared<Audio::SimpleAudioEvent>(std::move(name));
            ObjectReader in(*this, *root, top);
            in.Clips("clips", event->_clips);
            glm::vec2 volume{event->_volume.MinValue, event->_volume.MaxValue};
            glm::vec2 pitch{event->_pitch.MinValue, event->_pitch.MaxValue};
            in.Range2("volume", volume, Bound::NonNegative);
            in.Range2("pitch", pitch, Bound::Positive);
            event->_volume = {volume.x, volume.y};
            event->_pitch = {pitch.x, pitch.y};
            in.Float("delayBeforePlaying", event->_delayBeforePlaying, Bound::NonNegative);
            in.Float("fadeOutDuration", event->_fadeOutDuration, Bound::Positive);
            in.Bool("randomSampleTime", event->_randomSampleTime);
            in.Bool("isLooping", event->_isLooping);
            in.Int("priority", event->_priority, 0, 256);
            in.Float("spatialBlend", event->_spatialBlend, Bound::NonNegative);
            in.String("audioMixerGroup", event->_audioMixerGroup);
            in.Finish();
            // The bound given to the reader covers the lower end only, so the upper end is checked
            // here: 1.5 is an error, 1 is not.
            if (event->_spatialBlend > 1.0f)
                Error(top.Child("spatialBlend"), "expected 0 (flat) to 1 (positional)");
        }
    }
    _audioEvents.emplace(file, event);
    return event;
}

// Gives null, already reported, when the file does not parse or is not an object. Unlike clips and
// events the result is not cached: each call builds a new record, which the caller owns.
std::unique_ptr<Audio::MusicSettings> LoadContext::LoadMusicSettings(const std::string& file) {
    std::optional<Json> root = ParseFile(file);
    if (!root) return nullptr;
    const Origin top{file, ""};
    if (!root->is_object()) {
        Error(top, "the music settings are an object");
        return nullptr;
    }
    auto settings = std::make_unique<Audio::MusicSettings>(Audio::MusicSettings::ResourcePath);
    ObjectReader in(*this, *root, top);
    in.Float("trackFadeoutTime", settings->TrackFadeoutTime, Bound::Positive);
    in.ObjectList("musicSceneList", [&](ObjectReader& scene) {
        Audio::MusicScene entry;
        scene.String("sceneId", entry.SceneId);
        if (entry.SceneId.empty()) scene.Error("sceneId", "a music scene needs its scene id");
        AudioEventRef track;
        scene.AudioEvent("musicTrack", track);
        entry.MusicTrack = track.Asset;
        settings->MusicSceneList.push_back(std::move(entry));
    });
    in.Finish();
    // Runs after the list is filled, so it sees the scenes that were read.
    settings->OnEnable();
    return settings;
}

}  // namespace lotmerge::Content
