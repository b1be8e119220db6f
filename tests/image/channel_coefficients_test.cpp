// The channels of a public test image as two greyscale files give the same analysis, to the last
// digit, as the same data merged into one RGB file.
#include "analysis/analysis_session.h"
#include "image/channel_merge.h"
#include "image/image_loader.h"
#include "image/normalisation.h"
#include "roi/bezier_path.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

QString fixture(const char* name)
{
    return QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/") + QLatin1String(name);
}

// Every result field: the pixel block, the coefficients and a scatter-gram region's M1 and M2,
// for each of the six channel pairs.
std::vector<ResultFields> analyse(const Image& loaded)
{
    // The analysis works on the normalised image, so a difference in loading or normalising would
    // show up in the fields as well.
    const NormalisedImage normalised = normaliseImage(loaded);
    EXPECT_TRUE(normalised.image);
    AnalysisSession session;
    session.createCopyOfOriginal(normalised.image);
    session.imageChanged(normalised.image);
    std::vector<ResultFields> fields;
    for (int pair = 0; pair < 6; ++pair) {
        session.setChannelPair(pair);
        session.calculateCoefficients(CoefficientSwitches{});
        // Spans 60 to 180 across and 40 to 190 up the scatter gram. It is the same for all pairs
        // and both images, so differing M1 and M2 can only come from the pixels.
        const Rect region{Point{60.0f, 40.0f}, Size{120.0f, 150.0f}};
        session.scatterGramROISelected(region, BezierPath::bezierPathWithRect(region));
        // Needs the region chosen in the line before, and has to run before the fields are copied,
        // or M1 and M2 would be missing from the comparison.
        session.calculateColocalization_M1M2();
        // Stored in pair order; the test matches the two analyses by this index.
        fields.push_back(session.resultFields());
    }
    return fields;
}

void expectSameFields(const ResultFields& a, const ResultFields& b)
{
    // Pointers to members let one loop compare all the fields and name the one that differs. A
    // field added to ResultFields must be added here to be compared by name.
    const std::vector<std::pair<const char*, QString ResultFields::*>> all = {
        {"yAxisPixelCountText", &ResultFields::yAxisPixelCountText},
        {"xAxisPixelCountText", &ResultFields::xAxisPixelCountText},
        {"xyAxisPixelCountText", &ResultFields::xyAxisPixelCountText},
        {"yAxisPixelPercentText", &ResultFields::yAxisPixelPercentText},
        {"xAxisPixelPercentText", &ResultFields::xAxisPixelPercentText},
        {"xyAxisPixelPercentText", &ResultFields::xyAxisPixelPercentText},
        {"yAxisROIPixelCountText", &ResultFields::yAxisROIPixelCountText},
        {"xAxisROIPixelCountText", &ResultFields::xAxisROIPixelCountText},
        {"xyAxisROIPixelCountText", &ResultFields::xyAxisROIPixelCountText},
        {"pixelCountTotal", &ResultFields::pixelCountTotal},
        {"pixelCountROITotal", &ResultFields::pixelCountROITotal},
        {"coefficient_Rr", &ResultFields::coefficient_Rr},
        {"coefficient_R", &ResultFields::coefficient_R},
        {"coefficient_k1", &ResultFields::coefficient_k1},
        {"coefficient_k2", &ResultFields::coefficient_k2},
        {"coefficient_m1", &ResultFields::coefficient_m1},
        {"coefficient_m2", &ResultFields::coefficient_m2},
        {"coefficient_M1", &ResultFields::coefficient_M1},
        {"coefficient_M2", &ResultFields::coefficient_M2},
    };
    for (const auto& [name, field] : all)
        EXPECT_EQ(a.*field, b.*field) << name;
    // Compares the finished report too, so a difference in how the fields are put together is also
    // caught.
    EXPECT_EQ(resultsText(a), resultsText(b));
}

TEST(ChannelFilesOfAPublicImage, GiveTheCoefficientsOfTheMergedRgbFile)
{
    const ReadResult rgb = readImageFile(fixture("ihc_red_green.tif"));
    ASSERT_TRUE(rgb.image) << rgb.error.toStdString();
    // The places stand for red, green and blue; the empty path leaves blue black.
    const MergedChannels merged =
        mergeChannelFiles({fixture("ihc_red.tif"), fixture("ihc_green.tif"), QString()});
    ASSERT_TRUE(merged.image) << merged.error.toStdString();
    // Compared before the analysis: if this fails, the merge is at fault, and differences in the
    // coefficients merely follow from it.
    EXPECT_EQ(merged.image->bitmap(), rgb.image->bitmap());

    const std::vector<ResultFields> fromRgb = analyse(*rgb.image);
    const std::vector<ResultFields> fromChannels = analyse(*merged.image);
    // Must stop the test on a mismatch, since the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(fromRgb.size(), fromChannels.size());
    for (std::size_t pair = 0; pair < fromRgb.size(); ++pair) {
        SCOPED_TRACE(pair);
        expectSameFields(fromChannels[pair], fromRgb[pair]);
    }
    // The region holds pixels, so M1 and M2 are numbers, not the empty-region text.
    EXPECT_NE(fromRgb[0].pixelCountROITotal, QStringLiteral("0"));
}

} // namespace
} // namespace nimbra
