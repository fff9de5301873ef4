#pragma once
// Effect tuning; nothing in it is read by the game yet.

#include <string>
#include <utility>

#include "content/ContentRecord.h"

namespace lotmerge::RuntimeSettings {

class FXSettings : public Content::ContentRecord {
public:
    explicit FXSettings(std::string name = "FXSettings") : ContentRecord(std::move(name)) {}
};

}  // namespace lotmerge::RuntimeSettings
