// The skinned frame's layout and its hit test: what lies under a point of the main window.
#pragma once

namespace frame {

// The main window and its title strip; the four title-bar images sit in the strip at these lefts.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kImageTop = 4;
constexpr int kImageSize = 21;
constexpr int kAboutLeft = 701;
constexpr int kTopLeft = 725;
constexpr int kMinLeft = 748;
constexpr int kCloseLeft = 772;
// The stay-on-top "on" image waits outside the window until the first click puts it on its partner.
constexpr int kTopUpRestLeft = 856;

// What the pointer at window position (x, y) is on. On the caption (the strip left of the About image,
// rows 0 to 29) pressing drags the window and the hover pictures are left as they are; anywhere else
// each hover picture shows exactly while the point lies in its image, both edges included.
struct FrameHit {
    bool caption = false;
    bool overMin = false;
    bool overClose = false;
    bool overAbout = false;

    bool operator==(const FrameHit&) const = default;
};

FrameHit FrameHitTest(int x, int y);

} // namespace frame
