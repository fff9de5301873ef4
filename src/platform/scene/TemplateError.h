#pragma once
// A template that cannot be read or built: the message names the template (and its file), the
// place in it and what is wrong.

#include <stdexcept>
#include <string>

namespace lotmerge::scene {

class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lotmerge::scene
