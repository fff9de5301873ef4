#pragma once
// Whole-file reads and crash-safe whole-file replacement.
//
// ReplaceFile writes the bytes to "<target>.tmp" in the same folder, flushes it to disk, renames
// it over the target and flushes the folder, so that a failure or a power loss at any point
// leaves either the old file or the new one, whole. A failed step removes the temporary file
// and throws FileWriteError naming the step. The temporary file is created exclusively and
// never through a symbolic link: whatever is left at its name (a crashed run's file, a planted
// link) is removed, never written through.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lotmerge::storage {

enum class WriteStep { OpenTemp, Write, SyncFile, CloseFile, Rename, SyncFolder };

const char* StepName(WriteStep step);

class FileWriteError : public std::runtime_error {
public:
    FileWriteError(WriteStep step, const std::string& what)
        : std::runtime_error(what), _step(step) {}
    WriteStep Step() const { return _step; }
    // The new bytes were fully written before the failing step (sync, close, rename or folder
    // sync failed, not the opening or the writing itself).
    bool FailedAfterWriting() const { return _step > WriteStep::Write; }

private:
    WriteStep _step;
};

void ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Writes the bytes to `path` (created or truncated), checking every write and the close: for
// outputs that need no crash safety (a report, a screenshot). False with `error` set to
// "<path>: <reason>" when any of it failed.
bool WriteOutputFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string& error);

// Why a file could not be read. Only an I/O failure may pass if tried again; the file itself
// is not known to be bad then.
enum class ReadFailure { Io, NotRegular, TooLarge };

class FileReadError : public std::runtime_error {
public:
    FileReadError(ReadFailure kind, int error, const std::string& what, std::string reason)
        : std::runtime_error(what), _kind(kind), _error(error), _reason(std::move(reason)) {}
    ReadFailure Kind() const { return _kind; }
    // The system's error number of an I/O failure, else 0.
    int Error() const { return _error; }
    // What is wrong without the path, for messages that name the file already: "not a regular
    // file (it is a folder)", "Too many open files", ...
    const std::string& Reason() const { return _reason; }

private:
    ReadFailure _kind;
    int _error;
    std::string _reason;
};

// Reads a whole regular file; throws FileReadError with the path and the reason on failure,
// when the path names something else (a folder, a FIFO, a device: never opened in a way that
// could block), or when the file is larger than `maxBytes`. A failure to close the file after
// reading it does not throw: it is described in `closeFailure` when given.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* closeFailure = nullptr);

// Renames `file` to the first free name of `file` + suffix, `file` + suffix + ".2", ... up to
// `maxCopies` names, never replacing one that exists. Returns the new name, or an empty path
// with `why` set when every name is taken or the rename failed.
std::filesystem::path MoveAsideKeepingOlder(const std::filesystem::path& file,
                                            std::string_view suffix, int maxCopies,
                                            std::string& why);

// Tests make one step fail: the hook runs before each step and a non-zero error makes that
// step fail with it (a failing Write leaves half the bytes written first). Pass {} to clear.
using WriteFaultHook = std::function<std::error_code(WriteStep)>;
void SetWriteFaultHook(WriteFaultHook hook);

// Tests make reading fail: the hook runs before the file is opened and before each read, and a
// non-zero error makes that call fail with it. Pass {} to clear.
enum class ReadStep { Open, Read };
using ReadFaultHook = std::function<std::error_code(ReadStep)>;
void SetReadFaultHook(ReadFaultHook hook);

}  // namespace lotmerge::storage
