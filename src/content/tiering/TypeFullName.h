/*
 * Cuts a type's name out of the compiler's text for the function signature and rewrites it with
 * dots.
 */
#pragma once
// The full name of a type as log lines show it: "lotmerge::Cars::CarData" reads "Cars.CarData".

#include <string>
#include <string_view>

namespace lotmerge::Tiering {

template <typename T>
std::string TypeFullName() {
    const std::string_view pretty = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "T = ";
    const std::size_t start = pretty.find(key);
    if (start == std::string_view::npos) return "?";
    std::string_view raw = pretty.substr(start + key.size());
    // If neither end mark occurs, find_first_of yields npos and the whole rest is kept.
    raw = raw.substr(0, raw.find_first_of(";]"));

    std::string out;
    constexpr std::string_view project = "lotmerge::";
    for (std::size_t i = 0; i < raw.size();) {
        // Tested at every position, so template arguments lose the prefix too:
        // Box<lotmerge::Cars::CarData> gives Box<Cars.CarData>.
        if (raw.substr(i, project.size()) == project) {
            i += project.size();
        } else if (raw.substr(i, 2) == "::") {
            out += '.';
            i += 2;
        } else {
            out += raw[i++];
        }
    }
    return out;
}

}  // namespace lotmerge::Tiering
