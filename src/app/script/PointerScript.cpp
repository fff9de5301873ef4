/*
 * Turns a text script of pointer actions into a list of events ordered by frame. LoadPointerScript
 * reads the file and passes its text to ParsePointerScript, which cuts it into lines and words,
 * has a LineReader check the words, and expands each action into one or more events. The first bad
 * line ends the parse with a ScriptError that carries source and line number, so a caller gets a
 * whole script or none.
 */
#include "app/script/PointerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/storage/Files.h"

namespace lotmerge::app {

namespace {

// The words are views into `line`, so the script's text must outlive them. '\r' counts as a blank,
// which lets files with CRLF line ends parse the same way.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing blanks leave i equal to start, and no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Checks the words of one line and knows where that line is, for the messages. It keeps only a
// view of the source name, so it must not outlive it.
class LineReader {
public:
    LineReader(std::string_view source, int line, glm::ivec2 screen)
        : _source(source), _line(line), _screen(screen) {}

    [[noreturn]] void Fail(std::string_view what) const {
        throw ScriptError(fmt::format("{}:{}: {}", _source, _line, what));
    }

    // Also reads a drag's frame count. The result lies in 0..kMaxScriptFrame.
    int Frame(std::string_view word) const {
        long long value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // On overflow from_chars still moves `end` past the digits, so a word of 30 digits is
        // reported as too large, while "12x" is no number at all.
        const bool whole = end == word.data() + word.size();
        if (whole && (ec == std::errc::result_out_of_range || value > kMaxScriptFrame))
            Fail(fmt::format("{} is too large (at most {})", word, kMaxScriptFrame));
        if (ec != std::errc() || !whole || value < 0)
            Fail(fmt::format("'{}' is not a frame number (a whole number from 0)", word));
        return static_cast<int>(value);
    }

    // from_chars ignores the locale and takes no leading '+'. It does accept "inf" and "nan",
    // hence the isfinite test: a NaN would slip through both range comparisons in Point.
    float Number(std::string_view word) const {
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            Fail(fmt::format("'{}' is not a number", word));
        return value;
    }

    // Both edges are allowed: on a screen 1080 wide, 0 and 1080 pass and 1080.5 fails.
    glm::vec2 Point(std::string_view xWord, std::string_view yWord) const {
        const glm::vec2 p{Number(xWord), Number(yWord)};
        if (p.x < 0.0f || p.x > static_cast<float>(_screen.x))
            Fail(fmt::format("x {} is outside the screen (0..{})", xWord, _screen.x));
        if (p.y < 0.0f || p.y > static_cast<float>(_screen.y))
            Fail(fmt::format("y {} is outside the screen (0..{})", yWord, _screen.y));
        return p;
    }

    // Needs at least two words, or the unsigned subtraction wraps; the parser checks that first.
    // "10 tap 5" has three words, so it is refused with "got 1 argument".
    void ExpectArgs(const std::vector<std::string_view>& words, std::size_t count,
                    std::string_view usage) const {
        if (words.size() - 2 != count)
            Fail(fmt::format("{} takes {} (got {} argument{})", words[1], usage, words.size() - 2,
                             words.size() - 2 == 1 ? "" : "s"));
    }

private:
    std::string_view _source;
    int _line;
    glm::ivec2 _screen;
};

}  // namespace

PointerScript ParsePointerScript(std::string_view text, std::string_view source,
                                 glm::ivec2 screenSize) {
    using Kind = ScriptEvent::Kind;
    PointerScript script;
    script.source = std::string(source);
    int lineNumber = 0;
    // Lines may share a frame but not go back. A drag sets this to its starting frame only, so the
    // next line may fall inside the drag.
    int previousFrame = 0;
    std::size_t pos = 0;
    // `<=` lets the last line be read without a newline: for "a\nb" pos goes 0, 2, 4 and stops
    // past size 3. Text that ends in a newline gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        const std::size_t newline = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        ++lineNumber;
        // A comment may follow an action, so a button name cannot contain '#'.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;

        const LineReader reader(source, lineNumber, screenSize);
        const int frame = reader.Frame(words[0]);
        if (frame < previousFrame)
            reader.Fail(fmt::format("frame {} is before the previous line's frame {}", frame,
                                    previousFrame));
        previousFrame = frame;
        if (words.size() < 2) reader.Fail("an action must follow the frame number");

        const std::string_view action = words[1];
        // Checks the limit and allocates nothing. Each action is covered by a call before it adds
        // events, so size() stays within the maximum and the subtraction cannot wrap.
        auto reserve = [&](std::size_t more) {
            if (more > kMaxScriptEvents - script.events.size())
                reader.Fail(fmt::format("the script asks for more than {} pointer events",
                                        kMaxScriptEvents));
        };
        // Two is the most that a line other than a drag adds; a drag asks again for its full
        // number.
        reserve(2);
        auto add = [&](int atFrame, Kind kind, glm::vec2 p) {
            script.events.push_back({atFrame, kind, p, {}, lineNumber});
        };
        if (action == "press" || action == "move" || action == "release" || action == "tap") {
            reader.ExpectArgs(words, 2, "a position: X Y");
            const glm::vec2 p = reader.Point(words[2], words[3]);
            // A tap adds its press before its release on the same frame, and the stable sort keeps
            // them so.
            if (action == "press" || action == "tap") add(frame, Kind::Press, p);
            if (action == "move") add(frame, Kind::Move, p);
            if (action == "release" || action == "tap") add(frame, Kind::Release, p);
        } else if (action == "drag") {
            reader.ExpectArgs(words, 5, "two positions and a frame count: X1 Y1 X2 Y2 N");
            const glm::vec2 from = reader.Point(words[2], words[3]);
            const glm::vec2 to = reader.Point(words[4], words[5]);
            const int steps = reader.Frame(words[6]);
            if (steps < 1) reader.Fail("drag needs a frame count of at least 1");
            // Written as a subtraction so that frame + steps is not computed until it is known to
            // fit.
            if (steps > kMaxScriptFrame - frame)
                reader.Fail(fmt::format("drag ends after frame {}", kMaxScriptFrame));
            // Press, one move per step and release, checked before the first is added.
            reserve(std::size_t(steps) + 2);
            add(frame, Kind::Press, from);
            // "10 drag 0 0 100 0 4" presses at frame 10, moves to x 25, 50, 75 and 100 in frames
            // 11 to 14, and releases in frame 14 after the last move.
            for (int k = 1; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                add(frame + k, Kind::Move, from + (to - from) * t);
            }
            add(frame + steps, Kind::Release, to);
        } else if (action == "button") {
            if (words.size() != 3)
                reader.Fail(fmt::format("button takes one name without spaces (got {} words)",
                                        words.size() - 2));
            // The name is copied because the word is only a view into the text, which the script
            // may outlive.
            script.events.push_back({frame, Kind::Button, {}, std::string(words[2]), lineNumber});
        } else {
            reader.Fail(fmt::format(
                "unknown action '{}' (expected press, move, release, tap, drag or button)",
                action));
        }
    }
    // A drag's moves may reach past later lines: order by frame, keeping line order within one.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

PointerScript LoadPointerScript(const std::filesystem::path& file, glm::ivec2 screenSize) {
    std::vector<std::uint8_t> bytes;
    try {
        // A file that cannot be read ends in the same ScriptError as a bad line, so callers need
        // to handle only one type for both.
        bytes = storage::ReadFile(file, kMaxScriptBytes);
    } catch (const storage::FileReadError& e) {
        throw ScriptError(fmt::format("{}: cannot read the script: {}", file.string(), e.what()));
    }
    // The view is good only while `bytes` lives; the script returned keeps its own strings.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParsePointerScript(text, file.string(), screenSize);
}

}  // namespace lotmerge::app
