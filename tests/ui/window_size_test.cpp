/*
 * Checks ui::opening_size against a table of wanted sizes, free screen areas and frame margins. A
 * window that fits together with its frame keeps its size. Any direction that does not fit is cut
 * to the room minus that direction's margins, and a room of zero sets no limit.
 */
#include <gtest/gtest.h>

#include "ui/window.h"

namespace {

// room is the free area of the screen, and frame holds the margins the window manager adds around
// the window.
struct Case {
  const char* what;
  ui::WindowSize wanted, room;
  ui::FrameMargins frame;
  ui::WindowSize opens;
};

// An openbox-like frame: a border of one pixel and a title bar of twenty.
constexpr ui::FrameMargins kFrame{1, 20, 1, 4};

// For the 1280×800 room, the first and third margins come off the width (1280-1-1 = 1278) and the
// second and fourth off the height (800-20-4 = 776). When the frame exceeds a 10×10 room, the size
// stops at 1×1.
const Case kCases[] = {
    {"a large screen holds the main window", {1280, 800}, {1920, 1080}, kFrame, {1280, 800}},
    {"a screen of just that size cannot hold its frame too",
     {1280, 800},
     {1280, 800},
     kFrame,
     {1278, 776}},
    {"a small screen gets the window at its free area",
     {1280, 800},
     {1024, 768},
     kFrame,
     {1022, 744}},
    {"without a frame the free area itself", {1280, 800}, {1024, 768}, {}, {1024, 768}},
    {"the customer display fits a small screen", {900, 700}, {1024, 768}, kFrame, {900, 700}},
    {"the kitchen display is cut only where it is too wide",
     {1100, 750},
     {1024, 768},
     kFrame,
     {1022, 744}},
    {"a wide, short screen cuts only the height", {1280, 800}, {1600, 600}, kFrame, {1280, 576}},
    {"a panel's room is left to it", {1280, 800}, {1280, 772}, {}, {1280, 772}},
    {"no screen known", {1280, 800}, {0, 0}, kFrame, {1280, 800}},
    {"a frame larger than the room", {1280, 800}, {10, 10}, {20, 20, 20, 20}, {1, 1}},
};

TEST(OpeningSize, IsTheAskedSizeWhereTheScreenHoldsItElseTheScreensFreeArea) {
  for (const Case& c : kCases) {
    const ui::WindowSize got = ui::opening_size(c.wanted, c.room, c.frame);
    EXPECT_EQ(got, c.opens) << c.what << ": " << got.width << "×" << got.height;
  }
}

}  // namespace
