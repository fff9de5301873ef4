#pragma once
// The state of one content load: the files' positions, the ids defined so far, the references
// waiting for their records, and where each record was defined (for later checks' messages).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/ContentRecord.h"
#include "content/loading/ContentSource.h"
#include "content/loading/Diagnostics.h"
#include "content/loading/Json.h"
#include "content/loading/JsonPositions.h"
#include "content/loading/RecordKind.h"

namespace lotmerge::scene {
class Template;
}
namespace lotmerge::audio {
struct Clip;
}
namespace lotmerge::Audio {
class AudioEvent;
class MusicSettings;
}  // namespace lotmerge::Audio

namespace lotmerge::Content {

// A place in a content file: its path inside the content folder and a JSON pointer.
struct Origin {
    std::string File;
    std::string Pointer;

    Origin Child(std::string_view segment) const {
        return {File, Pointer + "/" + JsonPositions::EscapeSegment(segment)};
    }
    Origin Child(std::size_t index) const { return {File, Pointer + "/" + std::to_string(index)}; }
};

class LoadContext {
public:
    struct Definition {
        ContentRecord* Record = nullptr;
        RecordKind Kind = RecordKind::Car;
        Origin Where;
    };
    using Assign = std::function<void(ContentRecord*)>;

    LoadContext(const ContentSource& source, Diagnostics& diagnostics)
        : _source(source), _diagnostics(diagnostics) {}

    const ContentSource& Source() const { return _source; }
    Diagnostics& Report() { return _diagnostics; }

    void SetPositions(const std::string& file, JsonPositions positions);

    // Messages placed at a value (or, with atKey, at the key naming it).
    void Error(const Origin& at, std::string message, bool atKey = false);
    void Warning(const Origin& at, std::string message, bool atKey = false);
    // True when the file gives a value at exactly this place.
    bool Mentions(const Origin& at) const;
    // "content/records/cars.json:3:5 /cars/0"
    std::string Describe(const Origin& at) const;

    // Registers a record under its text id; a second definition of an id is an error, and
    // references then resolve to the later one.
    void Define(const std::string& id, RecordKind kind, ContentRecord* record, Origin where);
    const Definition* Find(std::string_view id) const;
    const Origin* OriginOf(const ContentRecord* record) const;
    const std::unordered_map<std::string, Definition>& Definitions() const { return _byId; }

    // The template in this file of the content folder, read once; null (and the fault
    // reported once, at the template's file) when it cannot be read or built.
    std::shared_ptr<const scene::Template> LoadTemplate(const std::string& file);
    // The same for a sound event ("audio/<path>.json") with its clips, and for one WAV clip.
    std::shared_ptr<const Audio::AudioEvent> LoadAudioEvent(const std::string& file);
    std::shared_ptr<const audio::Clip> LoadClip(const std::string& file, const Origin& namedAt);
    // The music settings record at its resource path; null (and reported) when unusable.
    std::unique_ptr<Audio::MusicSettings> LoadMusicSettings(const std::string& file);

    // Reads and parses one content file (comments allowed); reports what is wrong and returns
    // nothing when it is unusable.
    std::optional<Json> ParseFile(const std::string& file);

    // A reference by id to a record of one of the given kinds, resolved by ResolveAll.
    void Refer(std::string id, KindMask kinds, Origin at, Assign assign);
    void ResolveAll();

private:
    void Add(Severity severity, const Origin& at, std::string message, bool atKey);

    struct Reference {
        std::string Id;
        KindMask Kinds;
        Origin At;
        Assign Apply;
    };

    const ContentSource& _source;
    Diagnostics& _diagnostics;
    std::unordered_map<std::string, JsonPositions> _positions;
    std::unordered_map<std::string, Definition> _byId;
    std::unordered_map<const ContentRecord*, Origin> _origins;
    std::vector<Reference> _references;
    std::unordered_map<std::string, std::shared_ptr<const scene::Template>> _templates;
    std::unordered_map<std::string, std::shared_ptr<const Audio::AudioEvent>> _audioEvents;
    std::unordered_map<std::string, std::shared_ptr<const audio::Clip>> _clips;
};

// Levenshtein distance, for "did you mean" hints.
std::size_t EditDistance(std::string_view a, std::string_view b);
// The closest of the candidates to the word when it is close enough to be a typo; empty if none.
std::string ClosestMatch(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace lotmerge::Content
