/*
 * Checks the helpers for fixed-size text fields. CutAtCharBoundary shortens a string to a byte
 * limit without ending inside a well-formed multi-byte UTF-8 character. StoreText8 and LoadText8
 * copy text into a char array and back out of it.
 */
#include <gtest/gtest.h>

#include "document/Text8.h"

namespace {

TEST(CutAtCharBoundary, NeverSplitsACharacter) {
    const std::string s = "ab\xED\x95\x9C" "cd";  // a, b, a 3-byte character, c, d
    EXPECT_EQ(CutAtCharBoundary(s, 100), s);
    // With a limit of 5 the cut falls just after the 3-byte character at bytes 2 to 4, so the
    // character is kept. Limits 4 and 3 would split it, so the cut falls back to 2 bytes.
    EXPECT_EQ(CutAtCharBoundary(s, 5), "ab\xED\x95\x9C");
    EXPECT_EQ(CutAtCharBoundary(s, 4), "ab");
    EXPECT_EQ(CutAtCharBoundary(s, 3), "ab");
    EXPECT_EQ(CutAtCharBoundary(s, 0), "");
}

// Text from elsewhere (another encoding) is cut at the limit; a well-formed character that the limit would
// split is left out whole; nothing that fits is ever dropped.
TEST(CutAtCharBoundary, CutsBytesThatAreNoUtf8AtTheLimit) {
    // Bytes that do not start a well-formed sequence are cut exactly at the limit. For example,
    // 250 'a' followed by 20 stray 0xA9 bytes, cut at 259, keeps 9 of the stray bytes. Only a
    // valid sequence that crosses the limit is dropped whole.
    const std::string a250 = std::string(250, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"stray continuation bytes after ASCII", a250 + std::string(20, '\xA9'), 259,
         a250 + std::string(9, '\xA9')},
        {"only continuation bytes", std::string(300, '\x80'), 259, std::string(259, '\x80')},
        {"a lead byte without its continuation", "\xC3\xE0\x31", 1, "\xC3"},
        {"a legacy two-byte text", "C:\\\xB7\xCE\xB1\xD7.log", 6, "C:\\\xB7\xCE\xB1"},
        {"an over-long form", "ab\xC0\xAF", 3, "ab\xC0"},
        {"a surrogate form", "ab\xED\xA0\x80", 3, "ab\xED"},
        {"a two-byte character split", "ab\xC3\xA9", 3, "ab"},
        {"a four-byte character split after 3", "ab\xF0\x9F\x98\x80", 5, "ab"},
        {"a four-byte character split after 1", "ab\xF0\x9F\x98\x80", 3, "ab"},
        {"a character that ends at the limit", "ab\xF0\x9F\x98\x80z", 6, "ab\xF0\x9F\x98\x80"},
        {"a lead byte cut from a stray continuation", "ab\xC3\xA9\xA9", 4, "ab\xC3\xA9"},
        {"ASCII", "abcdef", 4, "abcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutAtCharBoundary(c.text, c.limit), c.expected) << c.what;
}

TEST(StoreText8, KeepsBytesAfterTheTerminatorAndStopsAtEmbeddedNul) {
    char field[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // Only the text and one terminator are written, so the 5 'x' bytes after the terminator stay
    // as they were.
    StoreText8(field, "ab");
    EXPECT_EQ(std::string(field, 8), std::string("ab\0xxxxx", 8));
    // The embedded NUL ends the stored text, so only "q" reaches the field.
    StoreText8(field, std::string_view("q\0zz", 4));
    EXPECT_STREQ(field, "q");
    EXPECT_EQ(LoadText8(field), "q");
    // With no NUL in the array, LoadText8 stops at the array's size, which is 4 bytes here.
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(LoadText8(full), "abcd");
}

} // namespace
