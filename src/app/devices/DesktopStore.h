#pragma once
// The store page of a window run: opened in the browser with xdg-open (no shell), plugged in
// for the life of this object. Headless runs keep the recording page, which opens nothing.

#include "platform/store/ProcessLauncher.h"
#include "platform/store/StorePage.h"

namespace lotmerge::app {

class DesktopStore {
public:
    DesktopStore() { store::SetStorePage(&_page); }
    ~DesktopStore() { store::SetStorePage(nullptr); }
    DesktopStore(const DesktopStore&) = delete;
    DesktopStore& operator=(const DesktopStore&) = delete;

private:
    store::SpawnLauncher _launcher;
    store::DesktopStorePage _page{_launcher};
};

}  // namespace lotmerge::app
