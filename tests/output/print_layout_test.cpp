/*
 * Checks nimbra::printLayout against a table of image, paper and margin sizes, where each row
 * gives the frame and the image rectangle it must produce. The expected frame is the paper less
 * its margins. An image too large for the frame is scaled down in proportion, a smaller one keeps
 * its size, and the result is centred in the frame.
 */
#include "output/print_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase
{
    const char* name;
    nimbra::Size image;
    nimbra::Size paper;
    // The uneven row fixes the order: with {10, 90, 50, 150} on 600 by 800 paper, the first two
    // come off the width and the last two off the height, and the first and fourth give the
    // frame's origin (10, 150).
    nimbra::PageMargins margins;
    nimbra::Rect expectedFrame;
    // For a 600 by 100 image in a 540 by 720 frame the scale is 540 / 600 = 0.9, giving 540 by 90
    // at y = 36 + (720 - 90) / 2 = 351.
    nimbra::Rect expectedImage;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(PrintLayoutTest, FitsAndCentresTheImage)
{
    const LayoutCase& c = GetParam();
    const nimbra::PrintLayout layout = nimbra::printLayout(c.image, c.paper, c.margins);
    EXPECT_EQ(layout.frame, c.expectedFrame);
    EXPECT_EQ(layout.imageRect, c.expectedImage);
}

constexpr nimbra::Size letter{612.0f, 792.0f};
constexpr nimbra::PageMargins inch{36.0f, 36.0f, 36.0f, 36.0f};
const nimbra::Rect letterFrame = nimbra::makeRect(36.0f, 36.0f, 540.0f, 720.0f);

// When margins exceed the paper, the frame keeps its negative width, 100 - 60 - 60 = -20, but the
// image gets zero size and stays at x = 60 instead of centring at 50. An empty image also gets
// zero size, at the frame's centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLayoutTest,
    testing::Values(
        LayoutCase{"SmallerKeepsItsSize",
                   {500.0f, 300.0f},
                   letter,
                   inch,
                   letterFrame,
                   nimbra::makeRect(56.0f, 246.0f, 500.0f, 300.0f)},
        LayoutCase{"WiderIsHalved",
                   {1080.0f, 720.0f},
                   letter,
                   inch,
                   letterFrame,
                   nimbra::makeRect(36.0f, 216.0f, 540.0f, 360.0f)},
        LayoutCase{"TallerIsFitToTheHeight",
                   {300.0f, 1440.0f},
                   letter,
                   inch,
                   letterFrame,
                   nimbra::makeRect(231.0f, 36.0f, 150.0f, 720.0f)},
        LayoutCase{"TooWideOnlyInOneDirection",
                   {600.0f, 100.0f},
                   letter,
                   inch,
                   letterFrame,
                   nimbra::makeRect(36.0f, 351.0f, 540.0f, 90.0f)},
        LayoutCase{"ExactlyTheFrame", {540.0f, 720.0f}, letter, inch, letterFrame, letterFrame},
        LayoutCase{"UnevenMargins",
                   {100.0f, 100.0f},
                   {600.0f, 800.0f},
                   {10.0f, 90.0f, 50.0f, 150.0f},
                   nimbra::makeRect(10.0f, 150.0f, 500.0f, 600.0f),
                   nimbra::makeRect(210.0f, 400.0f, 100.0f, 100.0f)},
        LayoutCase{"MarginsLeaveNoFrame",
                   {100.0f, 100.0f},
                   {100.0f, 100.0f},
                   {60.0f, 60.0f, 0.0f, 0.0f},
                   nimbra::makeRect(60.0f, 0.0f, -20.0f, 100.0f),
                   nimbra::makeRect(60.0f, 50.0f, 0.0f, 0.0f)},
        LayoutCase{"EmptyImage",
                   {0.0f, 0.0f},
                   letter,
                   inch,
                   letterFrame,
                   nimbra::makeRect(306.0f, 396.0f, 0.0f, 0.0f)}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
