#pragma once
// The application's persistent data folder: $XDG_DATA_HOME/lotmerge, or ~/.local/share/lotmerge
// when XDG_DATA_HOME is unset or not absolute. The front end points it elsewhere for
// --data-dir (and tests for a scratch folder). The folder is not created here.

#include <cstdint>
#include <filesystem>

namespace lotmerge::storage {

class DataFolder {
public:
    static std::filesystem::path Path();
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride();
    // Changes whenever the override is set or cleared, so callers that cache paths can tell.
    static std::uint64_t Revision() { return _revision; }

private:
    static inline std::filesystem::path _override;
    static inline std::uint64_t _revision = 0;
};

}  // namespace lotmerge::storage
