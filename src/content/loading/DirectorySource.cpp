/*
 * Serves content from a folder on disk, joining each path to the root. One recursive walk backs
 * both listings: it collects JSON files, folders that could not be listed, or both, depending on
 * which pointers are not null. Read errors come back as an empty result, and the reason is fetched
 * separately by reading again under the same size limit.
 */
#include "content/loading/DirectorySource.h"

#include <algorithm>
#include <system_error>

#include "platform/storage/Files.h"

namespace lotmerge::Content {

namespace fs = std::filesystem;

void DirectorySource::Walk(const fs::path& folder, std::vector<std::string>* files,
                           std::vector<Unlisted>* unlisted) const {
    std::error_code ec;
    std::error_code ignored;
    fs::directory_iterator it(folder, ec);
    // ec belongs to this call, so a subfolder that fails does not stop the walk of its parent. A
    // failure partway ends this folder alone, and files found before it are kept.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Links to folders are not followed (no loops); links to files are.
        if (fs::is_directory(it->symlink_status(ignored))) {
            Walk(it->path(), files, unlisted);
            continue;
        }
        if (files && it->path().extension() == ".json")
            files->push_back(fs::relative(it->path(), _root, ignored).generic_string());
    }
    if (ec && unlisted)
        unlisted->push_back({fs::relative(folder, _root, ignored).generic_string(), ec.message()});
}

std::vector<std::string> DirectorySource::ListJson(std::string_view folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = _root / fs::path(folder);
    if (!fs::is_directory(base, ec)) return out;
    Walk(base, &out, nullptr);
    // Directory iteration has no specified order; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<ContentSource::Unlisted> DirectorySource::UnlistedFolders(
    std::string_view folder) const {
    std::vector<Unlisted> out;
    std::error_code ec;
    const fs::path base = _root / fs::path(folder);
    if (!fs::is_directory(base, ec)) return out;
    Walk(base, nullptr, &out);
    return out;
}

std::optional<std::string> DirectorySource::Read(std::string_view path) const {
    try {
        const std::vector<std::uint8_t> bytes =
            storage::ReadFile(_root / fs::path(path), kMaxFileBytes);
        return std::string(bytes.begin(), bytes.end());
    } catch (const storage::FileReadError&) {
        return std::nullopt;
    }
}

std::string DirectorySource::ReadProblem(std::string_view path) const {
    const fs::path file = _root / fs::path(path);
    std::error_code ec;
    // Only a path known to be absent gives an empty reason here. If the existence test itself
    // fails, the read is still tried, since its exception carries the reason.
    if (!fs::exists(file, ec) && !ec) return {};
    try {
        storage::ReadFile(file, kMaxFileBytes);
    } catch (const storage::FileReadError& e) {
        return e.Reason();
    }
    return {};
}

bool DirectorySource::Exists(std::string_view path) const {
    // Anything at the name: reading it then says what is wrong with it.
    std::error_code ec;
    return fs::exists(_root / fs::path(path), ec);
}

std::string DirectorySource::DisplayPath(std::string_view path) const {
    return (_root / fs::path(path)).generic_string();
}

}  // namespace lotmerge::Content
