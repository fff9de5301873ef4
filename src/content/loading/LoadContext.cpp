/*
 * Collects what one load learns and turns places in files into messages with line and column.
 * Records are registered with Define and references queued with Refer, in whatever order they
 * come; ResolveAll then looks up each queued id and hands the record to its callback, so it must
 * run after the last Define. Messages go through Add, which finds the position in the scan stored
 * by SetPositions; without one the message is still reported, with a default position.
 */
#include "content/loading/LoadContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/scene/Template.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::Content {

// Keeps a single row of the table: row[j] is the distance from the part of `a` read so far to the
// first j bytes of `b`. `diagonal` saves the value of the row above that the step before has
// overwritten. "ab" against "b" goes from {0, 1} through {1, 1} to {2, 1}, which gives 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string ClosestMatch(std::string_view word, const std::vector<std::string>& candidates) {
    // A third of the word may be wrong, at least one character and at most three.
    const std::size_t limit = std::clamp<std::size_t>(word.size() / 3, 1, 3);
    std::string best;
    std::size_t bestDistance = limit + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t d = EditDistance(word, candidate);
        // Strictly less, so of equally close candidates the first one wins. For "colr" the limit
        // is 1: "color" is offered, "cooler" (distance 2) is not.
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

void LoadContext::SetPositions(const std::string& file, JsonPositions positions) {
    _positions.insert_or_assign(file, std::move(positions));
}

void LoadContext::Add(Severity severity, const Origin& at, std::string message, bool atKey) {
    TextPosition position;
    if (const auto it = _positions.find(at.File); it != _positions.end()) {
        position = atKey ? it->second.KeyAt(at.Pointer) : it->second.ValueAt(at.Pointer);
    }
    _diagnostics.Add(
        {severity, _source.DisplayPath(at.File), at.Pointer, position, std::move(message)});
}

void LoadContext::Error(const Origin& at, std::string message, bool atKey) {
    Add(Severity::Error, at, std::move(message), atKey);
}

void LoadContext::Warning(const Origin& at, std::string message, bool atKey) {
    Add(Severity::Warning, at, std::move(message), atKey);
}

bool LoadContext::Mentions(const Origin& at) const {
    const auto it = _positions.find(at.File);
    return it != _positions.end() && it->second.Contains(at.Pointer);
}

std::string LoadContext::Describe(const Origin& at) const {
    std::string out = _source.DisplayPath(at.File);
    if (const auto it = _positions.find(at.File); it != _positions.end()) {
        const TextPosition p = it->second.ValueAt(at.Pointer);
        if (p.IsKnown()) out += fmt::format(":{}:{}", p.Line, p.Column);
    }
    if (!at.Pointer.empty()) out += " " + at.Pointer;
    return out;
}

void LoadContext::Define(const std::string& id, RecordKind kind, ContentRecord* record,
                         Origin where) {
    // Copied, since `where` is moved away below. Kept by record, so the earlier record of a
    // duplicate id still has its origin.
    _origins.insert_or_assign(record, where);
    const auto it = _byId.find(id);
    if (it != _byId.end()) {
        // A designer's slip, not a broken file: lookups keep the later record.
        Warning(where.Child("id"),
                fmt::format("duplicate id \"{}\": {} with this id is already defined at {}", id,
                            KindsText(Mask(it->second.Kind)), Describe(it->second.Where)));
        // Overwritten only after the warning above has described the earlier place.
        it->second = Definition{record, kind, std::move(where)};
        return;
    }
    _byId.emplace(id, Definition{record, kind, std::move(where)});
}

const LoadContext::Definition* LoadContext::Find(std::string_view id) const {
    const auto it = _byId.find(std::string(id));
    return it == _byId.end() ? nullptr : &it->second;
}

const Origin* LoadContext::OriginOf(const ContentRecord* record) const {
    const auto it = _origins.find(record);
    return it == _origins.end() ? nullptr : &it->second;
}

std::shared_ptr<const scene::Template> LoadContext::LoadTemplate(const std::string& file) {
    if (const auto it = _templates.find(file); it != _templates.end()) return it->second;
    std::shared_ptr<const scene::Template> loaded;
    const std::optional<std::string> text = _source.Read(file);
    if (!text) {
        Error({file, ""}, "cannot read the template" + _source.ReadProblemNote(file));
    } else {
        // "templates/cars/taxi.json" gives the name "taxi". The last five characters are cut
        // without a look, so `file` must end in ".json".
        std::string name = file.substr(file.rfind('/') + 1);
        name.resize(name.size() - std::string_view(".json").size());
        try {
            loaded = scene::Template::FromText(*text, std::move(name), _source.DisplayPath(file));
        } catch (const scene::TemplateError& e) {
            Error({file, ""}, e.what());
        }
    }
    // A failed load is stored too, as null, so further uses neither read the file nor report it
    // again.
    _templates.emplace(file, loaded);
    return loaded;
}

void LoadContext::Refer(std::string id, KindMask kinds, Origin at, Assign assign) {
    _references.push_back({std::move(id), kinds, std::move(at), std::move(assign)});
}

void LoadContext::ResolveAll() {
    // A callback must not call Refer: adding to _references while this loop walks it could
    // invalidate the loop.
    for (Reference& ref : _references) {
        const Definition* def = Find(ref.Id);
        if (def == nullptr) {
            std::vector<std::string> candidates;
            for (const auto& [id, d] : _byId) {
                // Only ids of a fitting kind can be suggested.
                if (ref.Kinds & Mask(d.Kind)) candidates.push_back(id);
            }
            // The map has no fixed order; sorting settles which id becomes the hint when two are
            // equally close.
            std::sort(candidates.begin(), candidates.end());
            const std::string hint = ClosestMatch(ref.Id, candidates);
            Error(ref.At,
                  fmt::format("no {} has the id \"{}\"{}", KindsText(ref.Kinds, false), ref.Id,
                              hint.empty() ? "" : fmt::format(" (did you mean \"{}\"?)", hint)));
            continue;
        }
        if ((ref.Kinds & Mask(def->Kind)) == 0) {
            Error(ref.At, fmt::format("\"{}\" is {}, expected {}", ref.Id,
                                      KindsText(Mask(def->Kind)), KindsText(ref.Kinds)));
            continue;
        }
        ref.Apply(def->Record);
    }
    _references.clear();
}

}  // namespace lotmerge::Content
