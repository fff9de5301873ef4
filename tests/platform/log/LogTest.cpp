/*
 * Tests what the log writes to the console compared with what it records. The fixture swaps the
 * console writer for one that collects lines, while a CaptureSink receives the same messages in
 * full. The console escapes control characters, cuts long values and thins out repeated lines;
 * sinks and the per-level count still see each message. The writer and repeat counts outlive a
 * test, so TearDown clears both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace lotmerge::logtest {
namespace {

// Reads the console instead of the terminal.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The writer captures this fixture, so it must be replaced before the fixture is
        // destroyed. The text is copied because a string_view does not own it.
        log::SetConsoleWriter(
            [this](log::Level, std::string_view text) { _console.emplace_back(text); });
    }
    void TearDown() override {
        // Must run while the collecting writer is still set, so that leftover counts land in this
        // fixture and not on the real console.
        log::ReportRepeats();  // forget what this test repeated
        log::SetConsoleWriter({});
    }
    std::vector<std::string> _console;
};

TEST_F(ConsoleTest, ControlCharactersAreEscapedAndLongValuesCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // In the last case the two-byte character fills bytes 1000 and 1001, so a cut at 1000 would
    // split it. The cut moves back to 999 and leaves 2 + 4 = 6 bytes.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"two\nlines\tand\r", "two\\nlines\\tand\\r"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"caf\xc3\xa9 \x7f", "caf\xc3\xa9 \\x7f"},
        {std::string(1500, 'v'), std::string(1000, 'v') + "... (500 more bytes)"},
        // Cut before a character, never inside it.
        {std::string(999, 'v') + "\xc3\xa9" + "tail", std::string(999, 'v') + "... (6 more bytes)"},
    };
    log::CaptureSink sink;
    for (const Case& c : cases) {
        _console.clear();
        log::Warning(c.text);
        ASSERT_EQ(_console.size(), 1u);
        EXPECT_EQ(_console[0].substr(0, c.shown.size()), c.shown);
        EXPECT_EQ(sink.Records().back().text.substr(0, c.text.size()), c.text) << "kept whole";
    }
}

// 6,000 identical errors are four console lines, and the count says all of them.
TEST_F(ConsoleTest, ARepeatingLineIsWrittenOnceThenWithItsCount) {
    log::CaptureSink sink;
    // Other tests may have logged errors already, so the count is compared as a difference.
    const std::size_t before = log::Count(log::Level::Error);
    for (int i = 0; i < 6000; ++i)
        log::Error("template 'car' cannot be built: no component type 'Nope'");
    log::Error("another line");
    log::ReportRepeats();
    const std::string line = "template 'car' cannot be built: no component type 'Nope'";
    // The repeated line appears at its 1st, 10th, 100th and 1000th occurrence, then once more with
    // its total. The line logged once gets no total.
    const std::vector<std::string> expected = {
        line,
        line + " (logged 10 times so far)",
        line + " (logged 100 times so far)",
        line + " (logged 1000 times so far)",
        "another line",
        line + " (logged 6000 times in all)",
    };
    EXPECT_EQ(_console, expected);
    EXPECT_EQ(log::Count(log::Level::Error) - before, 6001u);
    EXPECT_EQ(sink.CountAt(log::Level::Error), 6001u);
    // Nothing new to report a second time.
    _console.clear();
    log::ReportRepeats();
    EXPECT_TRUE(_console.empty());
}

}  // namespace
}  // namespace lotmerge::logtest
