#pragma once
// A named setting value authored on a settings record; SettingType says which value field counts.

#include <cstdint>
#include <string>

namespace lotmerge::RuntimeSettings {

enum class SettingType : std::int32_t {
    Undefined = 0,
    Float = 1,
    Int = 2,
    Bool = 3,
    Long = 4,
    String = 5,
};

struct LocalSettingsData {
    std::string Id;
    bool UseRemoteSettings = false;
    RuntimeSettings::SettingType SettingType = RuntimeSettings::SettingType::Undefined;
    float FloatValue = 0.0f;
    std::int32_t IntValue = 0;
    std::int64_t LongValue = 0;
    bool BoolValue = false;
    std::string StringValue;
};

}  // namespace lotmerge::RuntimeSettings
