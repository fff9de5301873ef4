#pragma once
// The analytics sender of this game: each event becomes one JSON line appended to
// "analytics.jsonl" in the data folder, written out at once, so a designer can read what a
// session did. When a line would take the file past `maxBytes` the file is first moved to
// "analytics.jsonl.1" (replacing the older one), so the two never hold much more than twice the
// limit. A file that cannot be written is logged once (again only after a write succeeded) and
// the event is dropped: the game goes on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "feedback/EventSenderAnalytics.h"

namespace lotmerge::Analytics {

class JsonLinesAnalyticsSender : public EventSenderAnalytics {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view OlderSuffix = ".1";

    ~JsonLinesAnalyticsSender() override;
    void ReadFields(scene::FieldReader& f) override;

    void Init() override;
    void SendLevelStart(LevelAnalyticsData data) override;
    void SendLevelFinish(LevelAnalyticsData data) override;
    void SendRateUs(SignalsFramework::RateUsTrackData data) override;

    // Where the lines go: the data folder's file unless a test points it elsewhere.
    void SetPath(std::filesystem::path path);
    const std::filesystem::path& Path() const { return _path; }
    std::int64_t MaxBytes() const { return _maxBytes; }
    std::uint64_t LinesWritten() const { return _linesWritten; }

private:
    void SendLevel(std::string_view event, const LevelAnalyticsData& data);
    void WriteLine(std::string line);
    bool OpenFile(std::string& error);
    void CloseFile();
    void ReportFailure(const std::string& error);

    std::int64_t _maxBytes = 1024 * 1024;  // [Units: bytes] [Limit: >0] before rotation
    std::filesystem::path _path;
    int _fd = -1;
    std::int64_t _size = 0;
    bool _failureLogged = false;
    std::uint64_t _linesWritten = 0;
};

}  // namespace lotmerge::Analytics
