#pragma once
// A loaded content set made the game's current one: the settings records published, the
// records reachable by id and resource id, and LoadedContent pointing at it. Destruction undoes
// all three. The game holds one while it runs; system tests hold one over their small sets.

#include <memory>

#include "content/ContentSet.h"

namespace lotmerge::RuntimeSettings {
class IFrameRateControl;
class SettingsManager;
}  // namespace lotmerge::RuntimeSettings
namespace lotmerge::Persistence {
class RecordLookup;
}

namespace lotmerge::Content {

class PublishedContent {
public:
    // `frameRate` may be null (tests and tools without an engine).
    explicit PublishedContent(std::unique_ptr<ContentSet> content,
                              RuntimeSettings::IFrameRateControl* frameRate = nullptr);
    ~PublishedContent();
    PublishedContent(const PublishedContent&) = delete;
    PublishedContent& operator=(const PublishedContent&) = delete;

    const ContentSet& Set() const { return *_content; }
    ContentSet& Set() { return *_content; }

private:
    std::unique_ptr<ContentSet> _content;
    std::unique_ptr<RuntimeSettings::SettingsManager> _settings;
    std::unique_ptr<Persistence::RecordLookup> _lookup;
};

}  // namespace lotmerge::Content
