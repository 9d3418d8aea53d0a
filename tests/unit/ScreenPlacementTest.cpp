// Where a window opens on the screen: centred where it fits, its top-left corner on the screen always.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/DialogPlacement.h"

void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

TEST(OnScreenPos, CentresWhereItFitsAndKeepsTheTopLeftCornerOnTheScreen) {
    const struct {
        const char* what;
        QSize window;
        QRect available;
        QPoint expected;
    } cases[] = {
        {"fits", {800, 600}, {0, 0, 1280, 1024}, {240, 212}},
        {"just fits", {800, 600}, {0, 0, 800, 600}, {0, 0}},
        {"odd room left", {800, 600}, {0, 0, 1025, 769}, {112, 84}},
        {"larger both ways", {1500, 1125}, {0, 0, 1280, 1024}, {0, 0}},
        {"wider only", {1500, 600}, {0, 0, 1280, 1024}, {0, 212}},
        {"taller only", {800, 1125}, {0, 0, 1280, 1024}, {240, 0}},
        // A panel along the top and one along the left: the window starts below and beside them.
        {"larger, area past panels", {1500, 1125}, {64, 30, 1216, 994}, {64, 30}},
        {"fits, area past panels", {800, 600}, {64, 30, 1216, 994}, {272, 227}},
        // A second screen to the left of and above the first.
        {"screen at negative coordinates", {1500, 1125}, {-1280, -1024, 1280, 1024}, {-1280, -1024}},
        {"fits on a screen at negative coordinates", {800, 600}, {-1280, -1024, 1280, 1024}, {-1040, -812}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::OnScreenPos(c.window, c.available), c.expected) << c.what;
}

} // namespace
