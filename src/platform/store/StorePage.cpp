/*
 * Checks an application identifier, builds its store address and hands that to xdg-open through
 * the launcher. The current pointer decides which page StorePage() returns, with a static
 * recording page as the fallback when it is null.
 */
#include "platform/store/StorePage.h"

#include "platform/log/Log.h"

namespace lotmerge::store {

bool IsValidApplicationId(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // front() needs the empty check above. An identifier such as "9app" or ".app" stops here.
    if (!letter(id.front())) return false;
    for (const char c : id)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '.') return false;
    return true;
}

std::string StorePageAddress(std::string_view applicationId) {
    // The identifier is inserted without escaping; the characters IsValidApplicationId allows need
    // none in a query.
    return "https://play.google.com/store/apps/details?id=" + std::string(applicationId);
}

bool DesktopStorePage::Open(std::string_view applicationId) {
    if (!IsValidApplicationId(applicationId)) {
        log::Error("StorePage:: Failed to open the store page. Reason: '{}' is no application id",
                   log::Printable(applicationId));
        return false;
    }
    std::string error;
    // Success means that xdg-open started, not that a page appeared.
    if (!_launcher.Launch({"xdg-open", StorePageAddress(applicationId)}, error)) {
        log::Error("StorePage:: Failed to open the store page. Reason: {}", log::Printable(error));
        return false;
    }
    return true;
}

namespace {
IStorePage* current = nullptr;
}  // namespace

RecordingStorePage& DefaultStorePage() {
    static RecordingStorePage page;
    return page;
}

void SetStorePage(IStorePage* page) {
    current = page;
}

IStorePage& StorePage() {
    return current ? *current : DefaultStorePage();
}

}  // namespace lotmerge::store
