#pragma once
// Whole-file reads and crash-safe whole-file replacement.
//
// ReplaceFile writes the bytes to "<target>.tmp" in the same folder, flushes it to disk, renames
// it over the target and flushes the folder, so that a failure or a power loss at any point
// leaves either the old file or the new one, whole. A failed step removes the temporary file
// and throws FileWriteError naming the step.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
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

// Reads a whole file; throws std::runtime_error with the path and the reason on failure, or
// when the file is larger than `maxBytes`. A failure to close the file after reading it does
// not throw: it is described in `closeFailure` when given.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* closeFailure = nullptr);

// Tests make one step fail: the hook runs before each step and a non-zero error makes that
// step fail with it (a failing Write leaves half the bytes written first). Pass {} to clear.
using WriteFaultHook = std::function<std::error_code(WriteStep)>;
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace lotmerge::storage
