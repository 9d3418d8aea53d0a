/*
 * Maps a window point to the caption, or to the minimize, close and About images, testing the
 * caption first.
 */
#include "mainwindow/FrameHitTest.h"

namespace frame {

namespace {
bool InImage(int left, int x, int y) {
    // Both edges count: the image at 748 covers x 748 to 769 and y 4 to 25.
    return x >= left && x <= left + kImageSize && y >= kImageTop && y <= kImageTop + kImageSize;
}
} // namespace

FrameHit FrameHitTest(int x, int y) {
    FrameHit hit;
    if (y <= 29 && x < kAboutLeft - 2) {
        hit.caption = true;
        return hit;
    }
    hit.overMin = InImage(kMinLeft, x, y);
    hit.overClose = InImage(kCloseLeft, x, y);
    hit.overAbout = InImage(kAboutLeft, x, y);
    return hit;
}

} // namespace frame
