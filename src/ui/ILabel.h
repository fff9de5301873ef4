#pragma once
// Where a screen writes a text: implemented by the canvas's text element.

#include <string>

namespace lotmerge::UI {

class ILabel {
public:
    virtual ~ILabel() = default;
    virtual const std::string& Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace lotmerge::UI
