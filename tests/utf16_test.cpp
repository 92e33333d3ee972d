// Paths and messages to the wide Windows calls and back: UTF-8 inside the
// game, UTF-16 outside.
#include "platform/common/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace sirelle {
namespace {

// Runs the two converters against each other's expected text, then against malformed input and
// against the length limit. A refused conversion must return false and leave the output string
// empty, so no half-converted text remains.
TEST(Utf16, BothWaysForEveryScript) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII", "C:\\Games\\Sirelle\\Data\\D001", u"C:\\Games\\Sirelle\\Data\\D001"},
        {"Latin", "C:\\Spiele\\Müller\\Größe", u"C:\\Spiele\\Müller\\Größe"},
        {"Cyrillic", "C:\\Spiele\\Русалка", u"C:\\Spiele\\Русалка"},
        {"CJK", "C:\\ゲーム\\人魚", u"C:\\ゲーム\\人魚"},
        {"emoji (a surrogate pair)", "C:\\🧜\\🐚 shells", u"C:\\🧜\\🐚 shells"},
        {"the last code", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty so that a converter which appends, or returns early on empty input,
        // fails the comparison.
        std::u16string wide = u"junk";
        ASSERT_TRUE(Utf8ToUtf16(c.utf8, wide));
        EXPECT_EQ(wide, c.utf16);
        std::string back = "junk";
        ASSERT_TRUE(Utf16ToUtf8(c.utf16, back));
        EXPECT_EQ(back, c.utf8);
    }
}

TEST(Utf16, RefusesWhatIsNotText) {
    // Decoded naively, C0 AF would give 0x2F, ED A0 80 would give 0xD800 and F4 90 80 80 would
    // give 0x110000.
    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"a stray continuation byte", "ab\x80"}, {"a cut-off sequence", "\xE3\x82"},
        {"an overlong slash", "\xC0\xAF"},       {"an overlong NUL", "\xE0\x80\x80"},
        {"a surrogate's code", "\xED\xA0\x80"},  {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"a byte no UTF-8 has", "\xFF"},         {"Latin-1, not UTF-8", "M\xFCller"},
    };
    for (const auto& b : bad) {
        std::u16string out;
        EXPECT_FALSE(Utf8ToUtf16(b.bytes, out)) << b.name;
        // In "ab\x80" two good letters come before the bad byte, and they must not be left behind.
        EXPECT_TRUE(out.empty()) << b.name;
    }
    // A high surrogate with nothing after it, then a low one with nothing before it.
    for (const std::u16string& lone :
         {std::u16string(u"a") + char16_t(0xD800), std::u16string(1, char16_t(0xDC00)) + u"b"}) {
        std::string out;
        EXPECT_FALSE(Utf16ToUtf8(lone, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(Utf16, TooLongForTheWideCalls) {
    std::u16string out;
    EXPECT_TRUE(Utf8ToUtf16(std::string(kMaxUtf16Units, 'a'), out));
    EXPECT_EQ(out.size(), kMaxUtf16Units);
    // The output still holds the full-length result from the call above, so this failure has to
    // clear it.
    EXPECT_FALSE(Utf8ToUtf16(std::string(kMaxUtf16Units + 1, 'a'), out));
    EXPECT_TRUE(out.empty());
    // Counted in UTF-16 units: an emoji takes two.
    std::string emoji;
    for (int i = 0; i < 3; ++i) emoji += "🧜";
    // Three emoji are 12 bytes but 6 units: a limit of 6 just fits, while 5 would split the last
    // pair.
    EXPECT_TRUE(Utf8ToUtf16(emoji, out, 6));
    EXPECT_FALSE(Utf8ToUtf16(emoji, out, 5));
}

} // namespace
} // namespace sirelle
