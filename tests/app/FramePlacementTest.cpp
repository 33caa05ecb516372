#include "app/FramePlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const QRect& r)
{
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
           + std::to_string(r.height()) + ")";
}

} // namespace

// A frame left on a screen that is no longer there, or no longer as large,
// comes back whole onto one that is: moved when it fits, fitted when it does
// not, and where it already lies whole on a screen it stays.
TEST(FramePlacement, AFrameGoesWholeOntoAScreenThatExistsNow)
{
    const QRect wide(0, 0, 2560, 1400);
    const QRect small(0, 0, 1280, 984);
    const QRect right(1280, 0, 1024, 768);
    const struct {
        const char* what;
        QRect frame;
        QList<QRect> areas;
        QRect placed;
    } cases[] = {
        {"on the screen", {100, 80, 900, 620}, {small}, {100, 80, 900, 620}},
        {"left on a wider screen", {2000, 120, 902, 625}, {small}, {378, 120, 902, 625}},
        {"reaching beyond the right edge", {978, 120, 902, 625}, {small}, {378, 120, 902, 625}},
        {"title bar above the top", {100, -40, 900, 620}, {small}, {100, 0, 900, 620}},
        {"beyond the left and bottom edges", {-300, 700, 900, 620}, {small}, {0, 364, 900, 620}},
        {"larger than the screen", {-10, -10, 1400, 1100}, {small}, {0, 0, 1280, 984}},
        {"wider only", {300, 100, 1500, 600}, {small}, {0, 100, 1280, 600}},
        {"between two screens, mostly on the right one", {1100, 100, 800, 600}, {small, right}, {1280, 100, 800, 600}},
        {"beyond both screens, nearest the right one", {2600, 100, 800, 600}, {small, right}, {1504, 100, 800, 600}},
        {"whole on the second screen", {1300, 50, 800, 600}, {small, right}, {1300, 50, 800, 600}},
        {"no screen at all", {2000, 120, 902, 625}, {}, {2000, 120, 902, 625}},
        {"on a wide screen", {2000, 120, 500, 625}, {wide}, {2000, 120, 500, 625}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(FrameOnScreens(c.frame, c.areas)), Text(c.placed)) << c.what;
}
