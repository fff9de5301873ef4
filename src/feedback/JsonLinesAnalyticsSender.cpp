/*
 * Writes each analytics event as one JSON line. The Send methods build the line and pass it to
 * WriteLine, which opens the file on demand, rotates it when the line would not fit and appends
 * the bytes. The descriptor and the tracked size belong together: OpenFile sets both and CloseFile
 * resets both, so any failure can close the file and leave the next event to start afresh.
 */
#include "feedback/JsonLinesAnalyticsSender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/storage/DataFolder.h"

namespace lotmerge::Analytics {

JsonLinesAnalyticsSender::~JsonLinesAnalyticsSender() {
    CloseFile();
}

void JsonLinesAnalyticsSender::SetPath(std::filesystem::path path) {
    // Closing first makes the next line open the new path and read that file's size.
    CloseFile();
    _path = std::move(path);
}

void JsonLinesAnalyticsSender::Init() {
    // A path given through SetPath before the component starts is kept.
    if (_path.empty()) _path = storage::DataFolder::Path() / FileName;
}

void JsonLinesAnalyticsSender::SendLevelStart(LevelAnalyticsData data) {
    SendLevel(E_LevelStart, data);
}

void JsonLinesAnalyticsSender::SendLevelFinish(LevelAnalyticsData data) {
    SendLevel(E_LevelFinish, data);
}

void JsonLinesAnalyticsSender::SendLevel(std::string_view event, const LevelAnalyticsData& data) {
    nlohmann::ordered_json line;
    line["event"] = event;
    line["at"] = engine::Time::TimeSinceStart();
    // The order here is the order in the line, since ordered_json keeps insertion order. Unfilled
    // fields are left out and not written as null.
    const std::pair<std::string_view, const std::optional<std::string>*> fields[] = {
        {P_LevelNumber, &data.LevelNumber},
        {P_LevelName, &data.LevelName},
        {P_TotalSession, &data.TotalSessionsPlayed},
        {P_Result, &data.CompletionResult},
        {P_Time, &data.PlayTime},
        {P_Progress, &data.Progress}};
    for (const auto& [name, value] : fields)
        if (value->has_value()) line[name] = **value;
    // Level names are authored text: never let a stray byte make the line unreadable.
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalyticsSender::SendRateUs(SignalsFramework::RateUsTrackData data) {
    nlohmann::ordered_json line;
    line["event"] = E_RateUs;
    line["at"] = engine::Time::TimeSinceStart();
    line[P_ShowReason] = data.ShowReason;
    line[P_RateResult] = data.RateResult;
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonLinesAnalyticsSender::OpenFile(std::string& error) {
    if (_fd >= 0) return true;
    // An event may come before Start has run Init, so the default path is also settled here.
    if (_path.empty()) Init();
    std::error_code ec;
    // The error code is not checked: if the folder is missing, the open below fails and gives the
    // reason.
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    // Never written through a link planted at its name.
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (_fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // O_NOFOLLOW refuses only a link; a device or a pipe could still open, so the type is checked
    // before the size is used.
    struct stat st {};
    if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        CloseFile();
        return false;
    }
    // Bytes from earlier runs count towards the limit, because the file is appended to.
    _size = static_cast<std::int64_t>(st.st_size);
    return true;
}

void JsonLinesAnalyticsSender::CloseFile() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _size = 0;
}

void JsonLinesAnalyticsSender::ReportFailure(const std::string& error) {
    if (_failureLogged) return;
    _failureLogged = true;
    log::Error(
        "JsonLinesAnalyticsSender:: Failed to write {}. Reason: {} (later failures are not "
        "logged)",
        log::Printable(_path.string()), log::Printable(error));
}

void JsonLinesAnalyticsSender::WriteLine(std::string line) {
    line += '\n';
    std::string error;
    if (!OpenFile(error)) return ReportFailure(error);
    const auto bytes = static_cast<std::int64_t>(line.size());
    // With a limit of 1048576, a size of 1048500 and a line of 100 bytes the sum is 1048600, so
    // the file is moved first. The check for a size above zero lets a line longer than the limit
    // go into an empty file instead of rotating that empty file away.
    if (_size > 0 && _size + bytes > _maxBytes) {
        CloseFile();
        std::filesystem::path older = _path;
        older += OlderSuffix;
        std::error_code ec;
        std::filesystem::rename(_path, older, ec);
        // The file is closed at this point, so the next event opens it again and retries the move.
        if (ec) return ReportFailure("cannot move it to " + older.string() + ": " + ec.message());
        if (!OpenFile(error)) return ReportFailure(error);
    }
    std::size_t done = 0;
    // A write may take only part of the line, so the loop goes on from what was accepted; an
    // interrupted call is simply repeated.
    while (done < line.size()) {
        const ssize_t n = ::write(_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "nothing was written";
            // Part of the line may already be in the file. Reopening for the next event reads the
            // true size again.
            CloseFile();
            return ReportFailure(why);
        }
        done += static_cast<std::size_t>(n);
        _size += n;
    }
    ++_linesWritten;
    // A complete line re-arms the failure log.
    _failureLogged = false;
}

void JsonLinesAnalyticsSender::ReadFields(scene::FieldReader& f) {
    f.Read("maxBytes", _maxBytes);
    // Zero or less would make every line after the first rotate the file.
    if (_maxBytes <= 0) f.Fail("maxBytes", "must be greater than 0");
}

}  // namespace lotmerge::Analytics

LOTMERGE_REGISTER_COMPONENT(lotmerge::Analytics::JsonLinesAnalyticsSender,
                            "JsonLinesAnalyticsSender")
