/*
 * Holds one sound event reference per game moment and hands each out read-only. The constructor
 * sets only the record's name, and there are no setters: the references start default-constructed,
 * and RecordReader can fill them as a friend.
 */
#pragma once
// The six game sounds, as sound events (none = silent).

#include <string>
#include <utility>

#include "content/AssetRefs.h"
#include "content/ContentRecord.h"

namespace lotmerge::Content {
// Declaring the class is enough for the friend line below, without including its header.
class RecordReader;
}

namespace lotmerge::RuntimeSettings {

class SFXSettings : public Content::ContentRecord {
public:
    explicit SFXSettings(std::string name = "SFXSettings") : ContentRecord(std::move(name)) {}

    // The accessors return references into this record, so a caller must not keep one beyond the
    // record's lifetime.
    const Content::AudioEventRef& CarMerged() const { return _carMerged; }
    const Content::AudioEventRef& BuildingMerged() const { return _buildingMerged; }
    const Content::AudioEventRef& BuildingPurchased() const { return _buildingPurchased; }
    const Content::AudioEventRef& RoadBlockReached() const { return _roadBlockReached; }
    const Content::AudioEventRef& DayComplete() const { return _dayComplete; }
    const Content::AudioEventRef& LevelComplete() const { return _levelComplete; }

private:
    friend class Content::RecordReader;

    Content::AudioEventRef _carMerged;
    Content::AudioEventRef _buildingMerged;
    Content::AudioEventRef _buildingPurchased;
    Content::AudioEventRef _roadBlockReached;
    Content::AudioEventRef _dayComplete;
    Content::AudioEventRef _levelComplete;
};

}  // namespace lotmerge::RuntimeSettings
