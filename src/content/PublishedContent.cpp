/*
 * Publishes a loaded content set in a fixed order, settings, then record lookup, then the
 * current-content pointer, so code that sees the pointer finds the rest already set up.
 */
#include "content/PublishedContent.h"

#include "content/LoadedContent.h"
#include "content/lookup/SceneRecordLookup.h"
#include "content/settings/Settings.h"
#include "content/settings/SettingsManager.h"

namespace lotmerge::Content {

PublishedContent::PublishedContent(std::unique_ptr<ContentSet> content,
                                   RuntimeSettings::IFrameRateControl* frameRate)
    : _content(std::move(content)) {
    _settings = std::make_unique<RuntimeSettings::SettingsManager>(
        _content->GameSettings(), _content->UISettings(), _content->MonetizationSettings(),
        _content->FXSettings(), _content->SFXSettings(), frameRate);
    _settings->Setup();
    _lookup = std::make_unique<Persistence::RecordLookup>(_content->AllRecords());
    _lookup->Setup();
    LoadedContent::SetCurrent(_content.get());
}

PublishedContent::~PublishedContent() {
    // Cleared only while it still points at this set: another set made current in the meantime
    // stays current.
    if (LoadedContent::Current() == _content.get()) LoadedContent::SetCurrent(nullptr);
    _lookup.reset();  // unregisters itself from RecordLookupExt
    RuntimeSettings::Settings::Reset();
}

}  // namespace lotmerge::Content
