/*
 * Picks the data folder: the override first, then an absolute XDG_DATA_HOME, then a path under the
 * home folder. Setting or clearing the override moves the revision on, even if the path stays the
 * same.
 */
#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace lotmerge::storage {
namespace {

// An empty HOME counts as unset; the user's password entry comes next, then the current folder.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::Path() {
    if (!_override.empty()) return _override;
    // The XDG base-directory rules ignore relative values.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "lotmerge";
    return HomeFolder() / ".local" / "share" / "lotmerge";
}

void DataFolder::SetOverride(std::filesystem::path folder) {
    _override = std::move(folder);
    ++_revision;
}

void DataFolder::ClearOverride() {
    _override.clear();
    ++_revision;
}

}  // namespace lotmerge::storage
