/*
 * Holds an exclusive flock on a folder through a single open descriptor, where -1 means that
 * nothing is held: Acquire stores it only once the lock is taken, a move hands it over, and
 * Release closes it.
 */
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace lotmerge::storage {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is given up first, or its descriptor would leak when overwritten.
        Release();
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

FolderLock::Outcome FolderLock::Acquire(const std::filesystem::path& folder, std::string& why) {
    // A lock already held is dropped even if the new attempt then fails.
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why = "could not create " + folder.string() + ": " + ec.message();
        return Outcome::Failed;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "could not open " + folder.string() + ": " +
              std::error_code(errno, std::generic_category()).message();
        return Outcome::Failed;
    }
    int rc;
    // EINTR only means that a signal interrupted the call, so it is tried again.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // close may overwrite errno, so the reason is kept before it runs.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            why = folder.string() + " is locked by another process";
            return Outcome::HeldElsewhere;
        }
        why = "could not lock " + folder.string() + ": " +
              std::error_code(err, std::generic_category()).message();
        return Outcome::Failed;
    }
    _fd = fd;
    return Outcome::Locked;
}

void FolderLock::Release() {
    if (_fd < 0) return;
    ::close(_fd);  // closing the only descriptor releases the lock
    _fd = -1;
}

}  // namespace lotmerge::storage
