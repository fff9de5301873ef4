#pragma once
// References from records to assets that live in files of their own, by path inside the
// content folder. An empty path means none. The loader checks that the file exists; the layer
// that owns the asset kind (scene templates, sound events) turns the path into the asset.

#include <cstdint>
#include <string>
#include <vector>

namespace lotmerge::Content {

// A scene template: the file "templates/<Path>.json" of the content folder.
struct TemplateRef {
    std::string Path;

    bool IsNone() const { return Path.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// A sound event: the file "audio/<Path>.json" of the content folder.
struct AudioEventRef {
    std::string Path;

    bool IsNone() const { return Path.empty(); }
    friend bool operator==(const AudioEventRef&, const AudioEventRef&) = default;
};

// Bytes authored as a file of their own (a baked navigation graph): "<Path>" in the content folder.
struct DataAsset {
    std::string Path;
    std::vector<std::uint8_t> Bytes;

    bool IsNone() const { return Path.empty(); }
};

}  // namespace lotmerge::Content
