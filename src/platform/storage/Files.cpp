#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lotmerge::storage {
namespace {

WriteFaultHook& Hook() {
    static WriteFaultHook hook;
    return hook;
}

// The error the test hook injects for this step, or 0.
int Injected(WriteStep step) {
    if (auto& hook = Hook())
        if (const std::error_code ec = hook(step)) return ec.value();
    return 0;
}

std::string Reason(int err) {
    return std::error_code(err, std::generic_category()).message();
}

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

void ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temp = target.string() + ".tmp";
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    int fd = -1;
    auto fail = [&](WriteStep step, int err, const std::filesystem::path& what) {
        if (fd >= 0) ::close(fd);
        if (step <= WriteStep::Rename) ::unlink(temp.c_str());
        throw FileWriteError(step, std::string("could not ") + StepName(step) + " " +
                                       what.string() + ": " + Reason(err));
    };

    if (const int err = Injected(WriteStep::OpenTemp)) fail(WriteStep::OpenTemp, err, temp);
    do {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(WriteStep::OpenTemp, errno, temp);

    if (const int err = Injected(WriteStep::Write)) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);  // as if the disk filled up half-way
        fail(WriteStep::Write, err, temp);
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) fail(WriteStep::Write, errno, temp);

    if (const int err = Injected(WriteStep::SyncFile)) fail(WriteStep::SyncFile, err, temp);
    if (::fsync(fd) != 0) fail(WriteStep::SyncFile, errno, temp);

    if (const int err = Injected(WriteStep::CloseFile)) fail(WriteStep::CloseFile, err, temp);
    const int closing = fd;
    fd = -1;  // released even when close reports an error
    if (::close(closing) != 0) fail(WriteStep::CloseFile, errno, temp);

    if (const int err = Injected(WriteStep::Rename)) fail(WriteStep::Rename, err, target);
    if (::rename(temp.c_str(), target.c_str()) != 0) fail(WriteStep::Rename, errno, target);

    // The rename is only durable once the folder's entry is on disk.
    if (const int err = Injected(WriteStep::SyncFolder)) fail(WriteStep::SyncFolder, err, target);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) fail(WriteStep::SyncFolder, errno, target);
    if (::fsync(dirFd) != 0) {
        const int err = errno;
        ::close(dirFd);
        fail(WriteStep::SyncFolder, err, target);
    }
    ::close(dirFd);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* closeFailure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("could not open " + path.string() + ": " + Reason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw std::runtime_error("could not read " + path.string() + ": " + Reason(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error(path.string() + " is not a regular file");
    }
    if (std::size_t(st.st_size) > maxBytes) {
        ::close(fd);
        throw std::runtime_error(path.string() + " is " + std::to_string(st.st_size) +
                                 " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    }
    std::vector<std::uint8_t> data(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t r = ::read(fd, data.data() + got, data.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            const int err = errno;
            ::close(fd);
            throw std::runtime_error("could not read " + path.string() + ": " + Reason(err));
        }
        if (r == 0) break;  // shrank while reading: take what is there
        got += std::size_t(r);
    }
    data.resize(got);
    if (::close(fd) != 0 && closeFailure)
        *closeFailure = "could not close " + path.string() + ": " + Reason(errno);
    return data;
}

}  // namespace lotmerge::storage
