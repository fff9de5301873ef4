#include "content/loading/DirectorySource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lotmerge::Content {

std::vector<std::string> DirectorySource::ListJson(std::string_view folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path base = _root / std::filesystem::path(folder);
    if (!std::filesystem::is_directory(base, ec)) return out;
    auto it = std::filesystem::recursive_directory_iterator(
        base, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        out.push_back(std::filesystem::relative(it->path(), _root, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> DirectorySource::Read(std::string_view path) const {
    std::ifstream in(_root / std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool DirectorySource::Exists(std::string_view path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(_root / std::filesystem::path(path), ec);
}

std::string DirectorySource::DisplayPath(std::string_view path) const {
    return (_root / std::filesystem::path(path)).generic_string();
}

}  // namespace lotmerge::Content
