/*
 * Checks how a fixed-size text block holds UTF-8: cutting on construction, clearing on
 * reassignment, and loading from raw bytes. The first tests go through the constructor and Assign,
 * which shorten text over 125 bytes at a character boundary. The FromRaw tests hand over a length
 * and a whole block, and there bad input is refused rather than shortened. Equality with a freshly
 * built value serves as the check that no old state remains.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/FixedText128.h"

namespace lotmerge::frametest {

using Text::FixedText128;

namespace {

struct CutCase {
    const char* name;
    std::size_t asciiBefore;  // plain bytes before the multi-byte character
    const char* character;    // one UTF-8 character
    std::size_t expectedLength;
};

// The array starts zeroed, so the bytes after the text are zero, as FromRaw requires. The text
// must fit in kBlockSize because memcpy has no bound of its own.
std::array<std::uint8_t, FixedText128::kBlockSize> Block(std::string_view text) {
    std::array<std::uint8_t, FixedText128::kBlockSize> block{};
    std::memcpy(block.data(), text.data(), text.size());
    return block;
}

}  // namespace

TEST(FixedText128Test, CutsAtTheLastWholeCharacterThatFits) {
    const CutCase cases[] = {
        // A character that would straddle byte 125 is dropped whole.
        {"2-byte straddles", 124, "\xC3\xA9", 124},
        {"3-byte straddles by 1", 124, "\xE2\x82\xAC", 124},
        {"3-byte straddles by 2", 123, "\xE2\x82\xAC", 123},
        {"4-byte straddles by 1", 124, "\xF0\x9F\x9A\x97", 124},
        {"4-byte straddles by 3", 122, "\xF0\x9F\x9A\x97", 122},
        // A character that ends exactly at byte 125 is kept.
        {"2-byte ends at 125", 123, "\xC3\xA9", 125},
        {"3-byte ends at 125", 122, "\xE2\x82\xAC", 125},
        {"4-byte ends at 125", 121, "\xF0\x9F\x9A\x97", 125},
    };
    for (const auto& c : cases) {
        // The tail pushes every case past 125 bytes, so the cut really happens: 123 plain bytes, a
        // 2-byte character and 4 tail bytes make 129, of which 125 stay.
        const std::string text = std::string(c.asciiBefore, 'a') + c.character + "tail";
        const FixedText128 t(text);
        EXPECT_EQ(t.Length(), c.expectedLength) << c.name;
        EXPECT_EQ(t.View(), std::string_view(text).substr(0, c.expectedLength)) << c.name;
        EXPECT_TRUE(Text::IsValidUtf8(t.View())) << c.name;
    }
}

TEST(FixedText128Test, EmptyAndFullTexts) {
    const FixedText128 empty("");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty, FixedText128());

    // 125 bytes is the exact capacity, so this text is kept whole and one more byte is dropped.
    const std::string full(125, 'x');
    EXPECT_EQ(FixedText128(full).View(), full);
    EXPECT_EQ(FixedText128(full + "y").View(), full);
}

TEST(FixedText128Test, ReassigningAShorterTextClearsTheOldBytes) {
    // Save files store the whole block, so stale bytes past the length would leak into them.
    FixedText128 t(std::string(100, 'z'));
    t.Assign("car_01");
    EXPECT_EQ(t.View(), "car_01");
    for (std::size_t i = t.Length(); i < FixedText128::kBlockSize; ++i)
        ASSERT_EQ(t.Bytes()[i], 0) << "byte " << i;
    EXPECT_EQ(t, FixedText128("car_01"));
}

TEST(FixedText128Test, FromRawAcceptsValidBlocks) {
    // 121 plain bytes plus a 4-byte character fill the capacity of 125 exactly.
    const std::string text = std::string(121, 'a') + "\xF0\x9F\x9A\x97";
    const auto block = Block(text);
    FixedText128 out;
    ASSERT_TRUE(FixedText128::FromRaw(125, block.data(), out));
    EXPECT_EQ(out.View(), text);

    ASSERT_TRUE(FixedText128::FromRaw(0, Block("").data(), out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(FixedText128Test, FromRawRejectsBadInputAndLeavesTheTargetAlone) {
    struct Bad {
        const char* name;
        std::uint16_t length;
        std::array<std::uint8_t, FixedText128::kBlockSize> block;
    };
    // The three letters are valid text, so only the nonzero byte at index 10, past the stated
    // length of 3, can cause the refusal.
    auto trailing = Block("abc");
    trailing[10] = 'x';
    const Bad cases[] = {
        {"length over capacity", 126, Block(std::string(125, 'a'))},
        {"lone continuation byte", 1, Block("\x80")},
        {"overlong encoding", 2, Block("\xC0\xAF")},
        {"surrogate", 3, Block("\xED\xA0\x80")},
        {"past U+10FFFF", 4, Block("\xF4\x90\x80\x80")},
        {"character cut by the length", 2, Block("\xE2\x82\xAC")},
        {"invalid lead byte", 1, Block("\xFF")},
        {"bytes past the text", 3, trailing},
    };
    for (const auto& c : cases) {
        // A known starting value shows whether a refused call wrote anything to its target.
        FixedText128 out("kept");
        EXPECT_FALSE(FixedText128::FromRaw(c.length, c.block.data(), out)) << c.name;
        EXPECT_EQ(out, FixedText128("kept")) << c.name;
    }
}

}  // namespace lotmerge::frametest
