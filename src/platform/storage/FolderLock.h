#pragma once
// An exclusive lock on a folder for as long as the object lives: the one guard that keeps two
// processes from writing the same save files. The lock is the system's advisory lock on the
// folder itself, so nothing is created inside it and a crashed holder releases it at once.

#include <filesystem>
#include <string>

namespace lotmerge::storage {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Outcome { Locked, HeldElsewhere, Failed };
    // Creates the folder when it is missing, then takes the lock without waiting. On anything
    // but Locked, `why` says what stood in the way.
    Outcome Acquire(const std::filesystem::path& folder, std::string& why);
    bool Held() const { return _fd >= 0; }
    void Release();

private:
    int _fd = -1;
};

}  // namespace lotmerge::storage
