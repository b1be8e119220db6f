// Printing the displayed image on one page, to a PDF file.
#include "app/tandrel_nimbra_controller.h"
#include "support/rgb_images.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct PrintCase
{
    const char* name;
    QMarginsF margins; // left, top, right, bottom in points; Letter paper is 612 x 792
    int width;
    int height;
    QRectF expected; // from the top-left corner of the paper, in points
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintImage : public testing::TestWithParam<PrintCase>
{
};

TEST_P(PrintImage, FitsAndCentresTheImageOnThePrintableArea)
{
    const PrintCase& c = GetParam();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(printer.setPageSize(QPageSize(QPageSize::Letter)));
    ASSERT_TRUE(printer.setPageMargins(c.margins, QPageLayout::Point));

    const QRectF placed = TandrelNimbraController::printImage(
        printer, nimbra::test::uniformImage(c.width, c.height, {200, 30, 60}));
    EXPECT_EQ(placed, c.expected);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Every case leaves a printable area of 540 x 720 points.
INSTANTIATE_TEST_SUITE_P(
    Letter, PrintImage,
    testing::Values(
        PrintCase{"smaller image at its own size", {36, 36, 36, 36}, 500, 300, {56, 246, 500, 300}},
        PrintCase{"wide image at half size", {36, 36, 36, 36}, 1080, 720, {36, 216, 540, 360}},
        PrintCase{
            "tall image shrunk to the height", {36, 36, 36, 36}, 100, 1440, {281, 36, 50, 720}},
        PrintCase{"uneven margins", {20, 50, 52, 22}, 500, 300, {40, 260, 500, 300}}),
    [](const testing::TestParamInfo<PrintCase>& info) { return std::to_string(info.index); });

} // namespace
