#pragma once
// Base of every authored data asset (records, settings records, tier lists, layer masks).
// Records are shared and read-only for the whole run; they are owned by the ContentSet that
// loaded them and are never copied. Name() is what messages and log lines call the record: the
// text id for records that have one, the file name for settings records.

#include <string>
#include <utility>

namespace lotmerge::Content {

class ContentRecord {
public:
    virtual ~ContentRecord() = default;
    ContentRecord(const ContentRecord&) = delete;
    ContentRecord& operator=(const ContentRecord&) = delete;

    const std::string& Name() const { return _name; }

protected:
    explicit ContentRecord(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};

}  // namespace lotmerge::Content
