#pragma once
// References from records to assets that live in files of their own, by path inside the
// content folder. An empty path means none. The loader checks that the file exists and reads
// the asset where its layer exists already (scene templates, graph bytes).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lotmerge::scene {
class Template;
}
namespace lotmerge::Audio {
class AudioEvent;
}

namespace lotmerge::Content {

// A scene template: the file "templates/<Path>.json" of the content folder, read by the loader.
struct TemplateRef {
    std::string Path;
    std::shared_ptr<const scene::Template> Asset;  // null when none

    bool IsNone() const { return Path.empty(); }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.Path == b.Path; }
};

// A sound event: the file "audio/<Path>.json" of the content folder, read by the loader.
struct AudioEventRef {
    std::string Path;
    std::shared_ptr<const Audio::AudioEvent> Asset;  // null when none

    bool IsNone() const { return Path.empty(); }
    friend bool operator==(const AudioEventRef& a, const AudioEventRef& b) {
        return a.Path == b.Path;
    }
};

// Bytes authored as a file of their own (a baked navigation graph): "<Path>" in the content folder.
struct DataAsset {
    std::string Path;
    std::vector<std::uint8_t> Bytes;

    bool IsNone() const { return Path.empty(); }
};

}  // namespace lotmerge::Content
