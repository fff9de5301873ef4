#pragma once
// How a settings record writes float values as text.

#include <cstdint>
#include <string>

namespace lotmerge::RuntimeSettings {

struct NumberFormat {
    std::string DecimalSeparator = ".";
    std::int32_t DecimalDigits = 2;
};

}  // namespace lotmerge::RuntimeSettings
