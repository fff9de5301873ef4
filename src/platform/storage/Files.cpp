/*
 * Reads and writes whole files through POSIX calls. ReplaceFile fills a temporary file beside the
 * target, flushes it and renames it over the target, so the name leads to the old or the new
 * content and not to a mixture; WriteOutputFile writes straight to the path. ReadFile takes
 * regular files up to a size limit, and MoveAsideKeepingOlder renames a file to a free name.
 * ReplaceFile and ReadFile throw on failure and ask the fault hooks before their steps; the other
 * two report through a string.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lotmerge::storage {
namespace {

// A static inside the function is built on the first call, so a hook can be set whatever the order
// in which other files' statics are built.
WriteFaultHook& Hook() {
    static WriteFaultHook hook;
    return hook;
}

ReadFaultHook& ReadHook() {
    static ReadFaultHook hook;
    return hook;
}

// The error the test hook injects for this step, or 0.
int Injected(WriteStep step) {
    // Reason later reads this value as an errno number, so the hook has to supply one.
    if (auto& hook = Hook())
        if (const std::error_code ec = hook(step)) return ec.value();
    return 0;
}

int Injected(ReadStep step) {
    if (auto& hook = ReadHook())
        if (const std::error_code ec = hook(step)) return ec.value();
    return 0;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Creates the temporary file without following a link at its name and without sharing it with
// anything already there: a leftover is removed (the link itself, never its target) once.
int CreateTemp(const std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd;
        do {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        // Returns on success, on an error other than EEXIST and on a second EEXIST, with errno
        // left for the caller.
        if (fd >= 0 || errno != EEXIST || attempt > 0) return fd;
        struct stat st {};
        // unlink does not remove folders, so one at this name is reported as EISDIR.
        if (::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        // ENOENT means the leftover has gone in the meantime, which suits the second attempt just
        // as well.
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return -1;
    }
    errno = EEXIST;
    return -1;
}

std::string Reason(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the loop asks
// for the other 6. On false, errno holds the cause and part of the data may be written.
bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

}  // namespace

// The words must fit between "could not " and a path in ReplaceFile's message.
const char* StepName(WriteStep step) {
    switch (step) {
        case WriteStep::OpenTemp:
            return "create";
        case WriteStep::Write:
            return "write";
        case WriteStep::SyncFile:
            return "flush";
        case WriteStep::CloseFile:
            return "close";
        case WriteStep::Rename:
            return "rename";
        case WriteStep::SyncFolder:
            return "flush the folder of";
    }
    return "?";
}

void SetWriteFaultHook(WriteFaultHook hook) {
    Hook() = std::move(hook);
}

void SetReadFaultHook(ReadFaultHook hook) {
    ReadHook() = std::move(hook);
}

void ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    // The temporary file sits in the target's folder because rename cannot cross file systems:
    // "a.dat" is written as "a.dat.tmp".
    const std::filesystem::path temp = target.string() + ".tmp";
    // A bare file name has an empty parent path, which open could not use.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    int fd = -1;
    // Throws, so the code after a call to it does not run. The error number comes in as an
    // argument because close and unlink may change errno. The cleanup test relies on the order of
    // WriteStep: after the rename the temporary name is gone.
    auto fail = [&](WriteStep step, int err, const std::filesystem::path& what) {
        if (fd >= 0) ::close(fd);
        // Only a temporary file this call created is ours to remove.
        if (step <= WriteStep::Rename && (step != WriteStep::OpenTemp || fd >= 0))
            ::unlink(temp.c_str());
        throw FileWriteError(step, std::string("could not ") + StepName(step) + " " +
                                       what.string() + ": " + Reason(err));
    };

    if (const int err = Injected(WriteStep::OpenTemp)) fail(WriteStep::OpenTemp, err, temp);
    fd = CreateTemp(temp);
    if (fd < 0) fail(WriteStep::OpenTemp, errno, temp);

    if (const int err = Injected(WriteStep::Write)) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);  // as if the disk filled up half-way
        fail(WriteStep::Write, err, temp);
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) fail(WriteStep::Write, errno, temp);

    if (const int err = Injected(WriteStep::SyncFile)) fail(WriteStep::SyncFile, err, temp);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file whose content was not yet stored.
    if (::fsync(fd) != 0) fail(WriteStep::SyncFile, errno, temp);

    if (const int err = Injected(WriteStep::CloseFile)) fail(WriteStep::CloseFile, err, temp);
    // With fd at -1, fail does not close the descriptor a second time, yet still removes the
    // temporary file because the step is not OpenTemp.
    const int closing = fd;
    fd = -1;  // released even when close reports an error
    if (::close(closing) != 0) fail(WriteStep::CloseFile, errno, temp);

    if (const int err = Injected(WriteStep::Rename)) fail(WriteStep::Rename, err, target);
    if (::rename(temp.c_str(), target.c_str()) != 0) fail(WriteStep::Rename, errno, target);

    // The rename is only durable once the folder's entry is on disk.
    if (const int err = Injected(WriteStep::SyncFolder)) fail(WriteStep::SyncFolder, err, target);
    // From here on the target already holds the new bytes, so a SyncFolder error means the change
    // may not survive a crash, not that it was undone.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) fail(WriteStep::SyncFolder, errno, target);
    if (::fsync(dirFd) != 0) {
        // Kept because the close that follows may change errno.
        const int err = errno;
        ::close(dirFd);
        fail(WriteStep::SyncFolder, err, target);
    }
    ::close(dirFd);
}

// Truncates the path in place, so its old content is gone once the open succeeds, and a failed
// write can leave part of the new one. On success error is left as it was.
bool WriteOutputFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string& error) {
    // Non-blocking while opening, so that a FIFO nobody reads fails at once instead of waiting
    // for a reader; the writes themselves block as usual.
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                    0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = path.string() + ": " + Reason(errno);
        return false;
    }
    // Clears this one flag and keeps the others. Left set, a full pipe would make write fail with
    // EAGAIN, which WriteAll treats as an error.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    // Saved before close can overwrite it; it counts when written is false, and then takes
    // precedence over a close error.
    const int writeError = errno;
    // The close reports what a full disk or a network file system kept back until now.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = path.string() + ": " + Reason(!written ? writeError : errno);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* closeFailure) {
    auto ioError = [&](const char* doing, int err) {
        return FileReadError(
            ReadFailure::Io, err,
            std::string("could not ") + doing + " " + path.string() + ": " + Reason(err),
            Reason(err));
    };
    if (const int err = Injected(ReadStep::Open)) throw ioError("open", err);
    // Non-blocking, so that opening a FIFO or a terminal does not wait for a writer; the file
    // is refused below before anything is read from it.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw ioError("open", errno);
    struct stat st {};
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read even if the name is given to another one meanwhile.
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw ioError("read", err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        const std::string reason =
            std::string("not a regular file (it is ") + KindOf(st.st_mode) + ")";
        throw FileReadError(ReadFailure::NotRegular, 0, path.string() + " is " + reason, reason);
    }
    // A file of exactly maxBytes passes. The test comes before the buffer is allocated, so the
    // limit also bounds the memory used.
    if (std::size_t(st.st_size) > maxBytes) {
        ::close(fd);
        const std::string reason = std::to_string(st.st_size) + " bytes, more than the " +
                                   std::to_string(maxBytes) + " allowed";
        throw FileReadError(ReadFailure::TooLarge, 0, path.string() + " is " + reason, reason);
    }
    // The size is fixed here: bytes appended later are not read, and if 60 of 100 arrive before
    // the end, the resize below trims the result to 60.
    std::vector<std::uint8_t> data(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        const int injected = Injected(ReadStep::Read);
        const ssize_t r = injected ? -1 : ::read(fd, data.data() + got, data.size() - got);
        if (injected) errno = injected;
        // A real interruption is retried. An injected EINTR is thrown as a failure instead, since
        // a hook that keeps returning it would hold the loop forever.
        if (r < 0 && errno == EINTR && !injected) continue;
        if (r < 0) {
            const int err = errno;
            ::close(fd);
            throw ioError("read", err);
        }
        if (r == 0) break;  // shrank while reading: take what is there
        got += std::size_t(r);
    }
    data.resize(got);
    // The data is complete by now, so a failed close is reported if the caller asked for it and
    // does not discard the result.
    if (::close(fd) != 0 && closeFailure)
        *closeFailure = "could not close " + path.string() + ": " + Reason(errno);
    return data;
}

std::filesystem::path MoveAsideKeepingOlder(const std::filesystem::path& file,
                                            std::string_view suffix, int maxCopies,
                                            std::string& why) {
    for (int n = 1; n <= maxCopies; ++n) {
        // With suffix ".old", "a.dat" tries "a.dat.old", then "a.dat.old.2", "a.dat.old.3" and so
        // on up to maxCopies.
        std::filesystem::path kept = file.string() + std::string(suffix);
        if (n > 1) kept += "." + std::to_string(n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0)
            return kept;
        int err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // A file system without the no-replace rename: a hard link never replaces either.
            if (::link(file.c_str(), kept.c_str()) == 0) {
                ::unlink(file.c_str());
                return kept;
            }
            // Takes link's error in place of the rename's, so that a name already taken leads to
            // the next one here too.
            err = errno;
        }
        if (err == EEXIST) continue;
        why = "could not rename " + file.string() + " to " + kept.string() + ": " + Reason(err);
        return {};
    }
    // Also reached when maxCopies is below 1; the empty path tells the caller that nothing was
    // moved.
    why = "the " + std::to_string(maxCopies) + " names " + file.string() + std::string(suffix) +
          "... are taken by files kept earlier";
    return {};
}

}  // namespace lotmerge::storage
