#pragma once
// The platform store's page of this application, opened by the application's identifier.
// A process-wide slot holds the page opener: the recording one (what a headless run and the
// tests use) until the desktop front end plugs in the one that opens the page in the browser.

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/ProcessLauncher.h"

namespace lotmerge::store {

class IStorePage {
public:
    virtual ~IStorePage() = default;
    // False when the page could not be opened (the reason is logged).
    virtual bool Open(std::string_view applicationId) = 0;
};

// A reverse-domain identifier: letters, digits, '_' and '.', starting with a letter, at most
// 150 bytes. Nothing else is ever put into a page address.
bool IsValidApplicationId(std::string_view applicationId);

// The store page's address for an identifier (which must be valid).
std::string StorePageAddress(std::string_view applicationId);

// Opens the address with xdg-open through the launcher: {"xdg-open", address}.
class DesktopStorePage final : public IStorePage {
public:
    explicit DesktopStorePage(IProcessLauncher& launcher) : _launcher(launcher) {}
    bool Open(std::string_view applicationId) override;

private:
    IProcessLauncher& _launcher;
};

// Opens nothing: keeps every identifier it was asked to open.
class RecordingStorePage final : public IStorePage {
public:
    bool Open(std::string_view applicationId) override {
        requests.emplace_back(applicationId);
        return true;
    }
    std::vector<std::string> requests;
};

// Not owned; nullptr goes back to the process's recording page.
void SetStorePage(IStorePage* page);
IStorePage& StorePage();
// The recording page behind the slot when nothing else is plugged in.
RecordingStorePage& DefaultStorePage();

}  // namespace lotmerge::store
