#include <gtest/gtest.h>

#include "document/Text8.h"

namespace {

TEST(CutAtCharBoundary, NeverSplitsACharacter) {
    const std::string s = "ab\xED\x95\x9C" "cd";  // a, b, a 3-byte character, c, d
    EXPECT_EQ(CutAtCharBoundary(s, 100), s);
    EXPECT_EQ(CutAtCharBoundary(s, 5), "ab\xED\x95\x9C");
    EXPECT_EQ(CutAtCharBoundary(s, 4), "ab");
    EXPECT_EQ(CutAtCharBoundary(s, 3), "ab");
    EXPECT_EQ(CutAtCharBoundary(s, 0), "");
}

TEST(StoreText8, KeepsBytesAfterTheTerminatorAndStopsAtEmbeddedNul) {
    char field[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    StoreText8(field, "ab");
    EXPECT_EQ(std::string(field, 8), std::string("ab\0xxxxx", 8));
    StoreText8(field, std::string_view("q\0zz", 4));
    EXPECT_STREQ(field, "q");
    EXPECT_EQ(LoadText8(field), "q");
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(LoadText8(full), "abcd");
}

} // namespace
