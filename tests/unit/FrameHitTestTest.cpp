/*
 * Tests FrameHitTest, which maps a window point to a FrameHit of four flags, by checking tables of
 * points against the FrameHit each should give. The caption covers (0,0) to (698,29), both edges
 * included. About, minimise and close are each 22 pixels wide, from y 4 to 25. Every other point,
 * including the gaps between those images, gives the all-false client value.
 */
#include <gtest/gtest.h>

#include "mainwindow/FrameHitTest.h"

namespace {

using frame::FrameHit;
using frame::FrameHitTest;

// Each hit kind sets exactly one flag, in FrameHit's declared order: kCaption sets the first and
// kAbout the last.
constexpr FrameHit kCaption{true, false, false, false};
// Value-initialised with all four flags false, which is the answer for any point outside the
// caption and the images.
constexpr FrameHit kClient{};
constexpr FrameHit kMin{false, true, false, false};
constexpr FrameHit kClose{false, false, true, false};
constexpr FrameHit kAbout{false, false, false, true};

struct Point {
    int x, y;
    FrameHit expected;
};

TEST(FrameHitTest, CaptionIsTheStripLeftOfTheImages) {
    // All four corners are inside the caption. One step past the right edge (699) or the bottom
    // edge (30) leaves it, so both bounds are inclusive.
    const Point points[] = {
        {0, 0, kCaption},    {698, 29, kCaption}, {698, 0, kCaption}, {0, 29, kCaption},
        {699, 29, kClient},  {698, 30, kClient},  {700, 10, kClient}, {0, 30, kClient},
        {400, 300, kClient}, {799, 599, kClient}, {724, 10, kClient}, {735, 14, kClient}, // stay on top
    };
    // The coordinates are streamed into the failure message, so a failing case names its point.
    for (const Point& p : points)
        EXPECT_EQ(FrameHitTest(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(FrameHitTest, HoverRectanglesIncludeBothEdges) {
    // Each rectangle is probed at its corners and one pixel beyond each side. For example, x 771
    // and 794 fall just outside close's 772 to 793.
    const Point points[] = {
        // close: x 772 to 793, y 4 to 25
        {772, 4, kClose},
        {793, 25, kClose},
        {772, 25, kClose},
        {793, 4, kClose},
        {782, 14, kClose},
        {771, 4, kClient},
        {794, 4, kClient},
        {772, 3, kClient},
        {793, 26, kClient},
        // minimise: x 748 to 769
        {748, 4, kMin},
        {769, 25, kMin},
        {747, 10, kClient},
        {770, 10, kClient},
        {760, 26, kClient},
        {760, 3, kClient},
        // About: x 701 to 722; its left part lies beyond the caption, which ends at x 698
        {701, 4, kAbout},
        {722, 25, kAbout},
        {700, 4, kClient},
        {723, 25, kClient},
        {710, 26, kClient},
        {710, 3, kClient},
    };
    for (const Point& p : points)
        EXPECT_EQ(FrameHitTest(p.x, p.y), p.expected) << p.x << "," << p.y;
}

} // namespace
