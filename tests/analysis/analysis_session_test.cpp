/*
 * Checks an AnalysisSession through its public state: the working images as they are loaded,
 * corrected and restored, the reflection of a region, and the texts of the result fields. The
 * table tests run their rows in order on one session, so a row of the working-image or reflection
 * table starts from what the row before left, and moving one changes what the next must expect.
 * Other tests compare bitmap addresses to tell shared pixels from equal copies, and one caps the
 * process's memory to make a correction fail.
 */
#include "analysis/analysis_session.h"
#include "support/rgb_images.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace nimbra {
namespace {

using test::Rgb;

// What the window does with a new image: keep it as loaded, then show and analyse it.
void load(AnalysisSession& session, const Image& image)
{
    session.createCopyOfOriginal(image);
    session.imageChanged(image);
}

// What the background window does: zero the dim samples, then announce the new image.
void correct(AnalysisSession& session, int level)
{
    // A failed ASSERT returns from this helper only: the new image is then not announced, but the
    // calling test runs on.
    ASSERT_TRUE(session.removeBackground(BackgroundLevels{level, level, level, 3}));
    session.updateDisplayedImage();
}

std::vector<Rgb> pixels(const std::optional<Image>& image)
{
    // A missing image reads as an empty list, so an expected {} means that there is no image.
    return image ? test::pixelsOf(image->bitmap()) : std::vector<Rgb>{};
}

// Pair 0 puts green on X and red on Y, so the columns are red, green and yellow.
const std::vector<Rgb> loaded = {{10, 60, 0}, {30, 20, 200}, {0, 0, 0}, {255, 40, 50}};
// A correction zeroes the samples at or below its level: 10, 20 and 30 itself go, while 40 and 50
// stay.
const std::vector<Rgb> at30 = {{0, 60, 0}, {0, 0, 200}, {0, 0, 0}, {255, 40, 50}};
// Now 40 and 50 go as well, which leaves the last pixel pure red; 60 stays.
const std::vector<Rgb> at30Then50 = {{0, 60, 0}, {0, 0, 200}, {0, 0, 0}, {255, 0, 0}};
const std::vector<Rgb> second = {{0, 9, 0}, {0, 9, 0}, {7, 0, 0}, {0, 0, 0}};

// One row of the working-image table: an action and the state it must leave. The displayed pixels
// are checked through both displayedBitmap() and currentDisplayedImage, and the original ones must
// survive every correction.
struct WorkingImageStep
{
    const char* name;
    std::function<void(AnalysisSession&)> action;
    // Also decides whether modifiedDisplayedImage is compared; after a load or a restore nothing
    // is expected of it.
    bool corrected;
    std::vector<Rgb> displayed;
    std::vector<Rgb> original;
    // The red, green and yellow counts of the image column.
    const char* counts[3];
};

TEST(AnalysisSession, WorkingImagesFollowLoadCorrectionAndRestore)
{
    const Image first = test::rgbImage(2, 2, loaded);
    const Image next = test::rgbImage(2, 2, second);
    // The last pixel, (255, 40, 50), is in none of the three counts until the correction at 50
    // takes its green and blue; it then makes the red count 1.
    const std::vector<WorkingImageStep> steps = {
        {"load",
         [&](AnalysisSession& s) { load(s, first); },
         false,
         loaded,
         loaded,
         {"0", "0", "1"}},
        {"correct at 30",
         [](AnalysisSession& s) { correct(s, 30); },
         true,
         at30,
         loaded,
         {"0", "1", "0"}},
        {"correct at 50 works on the corrected pixels",
         [](AnalysisSession& s) { correct(s, 50); },
         true,
         at30Then50,
         loaded,
         {"1", "1", "0"}},
        {"restore",
         [](AnalysisSession& s) { s.restoreImageToOriginal(); },
         false,
         loaded,
         loaded,
         {"0", "0", "1"}},
        {"correct at 30 after the restore",
         [](AnalysisSession& s) { correct(s, 30); },
         true,
         at30,
         loaded,
         {"0", "1", "0"}},
        {"a new image is not a corrected one",
         [&](AnalysisSession& s) { load(s, next); },
         false,
         second,
         second,
         {"1", "2", "0"}},
    };

    AnalysisSession session;
    // False only before the first load; the loop expects it to be true after each step, the
    // restore included.
    EXPECT_FALSE(session.initialImageHasBeenSelected);
    for (const WorkingImageStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.action(session);
        EXPECT_TRUE(session.initialImageHasBeenSelected);
        EXPECT_FALSE(session.showOriginalPending);
        EXPECT_EQ(session.imageInfoRecord.isBackgroundCorrected, step.corrected);
        // An ASSERT, because the next line dereferences the pointer.
        ASSERT_TRUE(session.displayedBitmap());
        EXPECT_EQ(test::pixelsOf(*session.displayedBitmap()), step.displayed);
        EXPECT_EQ(pixels(session.currentDisplayedImage), step.displayed);
        EXPECT_EQ(pixels(session.originalImage), step.original);
        if (step.corrected) {
            EXPECT_EQ(pixels(session.modifiedDisplayedImage), step.displayed);
        }
        const ResultFields& f = session.resultFields();
        EXPECT_EQ(f.yAxisPixelCountText, step.counts[0]);
        EXPECT_EQ(f.xAxisPixelCountText, step.counts[1]);
        EXPECT_EQ(f.xyAxisPixelCountText, step.counts[2]);
        // No step selects a region, so the region total keeps its placeholder.
        EXPECT_EQ(f.pixelCountROITotal, "--");
    }
}

TEST(AnalysisSession, CorrectionLeavesTheImageAsLoadedUntouched)
{
    AnalysisSession session;
    const Image first = test::rgbImage(2, 2, loaded);
    load(session, first);
    // 255 is the highest sample value, so this correction zeroes every sample and any write into
    // shared pixels would show.
    correct(session, 255);
    EXPECT_EQ(test::pixelsOf(first.bitmap()), loaded);
    // Compares storage, not values: the corrected image must own its pixels.
    EXPECT_FALSE(session.currentDisplayedImage->sharesPixelsWith(first));
    session.restoreImageToOriginal();
    EXPECT_EQ(pixels(session.currentDisplayedImage), loaded);
    // A correction after the restore must not reach the loaded image through shared pixels.
    correct(session, 255);
    EXPECT_EQ(test::pixelsOf(first.bitmap()), loaded);
    EXPECT_EQ(pixels(session.originalImage), loaded);
}

TEST(AnalysisSession, OpeningReadsTheImagesOwnPixelsWithoutACopy)
{
    AnalysisSession session;
    const Image first = test::rgbImage(2, 2, loaded);
    load(session, first);
    // Equal addresses prove that the session reads the caller's bitmap; comparing pixels would
    // pass for a copy too.
    EXPECT_EQ(session.displayedBitmap(), &first.bitmap());
    correct(session, 30);
    EXPECT_EQ(session.displayedBitmap(), &session.currentDisplayedImage->bitmap());
    session.restoreImageToOriginal();
    // The restore goes back to the loaded bitmap itself instead of copying it.
    EXPECT_EQ(session.displayedBitmap(), &first.bitmap());
}

// The data segment this process may grow by, capped for the fixture's lifetime.
class DataLimit
{
public:
    explicit DataLimit(std::int64_t headroomBytes)
    {
        // The old limits are saved before anything changes, so that the destructor can put them
        // back.
        getrlimit(RLIMIT_DATA, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged
        // process may raise the soft one again. On Linux this limit also covers private writable
        // mappings, which is how a large allocation comes to be refused.
        limited.rlim_cur = static_cast<rlim_t>(dataBytes() + headroomBytes);
        setrlimit(RLIMIT_DATA, &limited);
    }
    ~DataLimit() { setrlimit(RLIMIT_DATA, &saved_); }

private:
    static std::int64_t dataBytes()
    {
        std::ifstream status("/proc/self/status");
        // Reads the file word by word until the "VmData:" label; the number after it is in kB,
        // hence the factor 1024.
        for (std::string key; status >> key;) {
            std::int64_t kB = 0;
            if (key == "VmData:" && status >> kB)
                return kB * 1024;
        }
        return 0;
    }
    rlimit saved_{};
};

TEST(AnalysisSession, CorrectionWithoutMemoryChangesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own mappings count against the limit";
#endif
    AnalysisSession session;
    const Image big(*Bitmap::create(4000, 3000, 3, false, false)); // 36 MB
    // Loaded before the cap is set, so that the correction is the step that runs short of memory.
    load(session, big);
    // Starts as true, so that the check below passes only if removeBackground itself returned
    // false.
    bool corrected = true;
    {
        // The headroom is 8 MiB, too little for a second 36 MB bitmap. The inner scope lifts the
        // cap before the checks, which may allocate as well.
        const DataLimit limit(8 << 20);
        corrected = session.removeBackground(BackgroundLevels{255, 255, 255, 3});
    }
    EXPECT_FALSE(corrected);
    // The failed call must leave the loaded bitmap on display, not a half-corrected one.
    EXPECT_EQ(session.displayedBitmap(), &big.bitmap());
    EXPECT_FALSE(session.imageInfoRecord.isBackgroundCorrected);
    // With the memory back, the same correction is made.
    EXPECT_TRUE(session.removeBackground(BackgroundLevels{255, 255, 255, 3}));
    // removeBackground alone already switches the displayed bitmap; updateDisplayedImage has not
    // been called here.
    EXPECT_NE(session.displayedBitmap(), &big.bitmap());
}

TEST(AnalysisSession, ImageRegionIsTheWholeImage)
{
    AnalysisSession session;
    EXPECT_EQ(session.currentSelectedRect, Rect{});
    load(session, test::uniformImage(640, 480, {1, 2, 3}));
    EXPECT_EQ(session.currentSelectedRect, makeRect(0, 0, 640, 480));
    EXPECT_EQ(session.imageInfoRecord.imageSize, (Size{640, 480}));
    // Three samples of 8 bits per pixel.
    EXPECT_EQ(session.imageInfoRecord.imageBitDepth, 24);
}

// Pair 0: a pixel's scatter-gram point is (green, red).
const std::vector<Rgb> reflectionPixels = {{100, 50, 0}, {200, 200, 0}, {0, 0, 0}, {10, 250, 30}};
// Covers x from 40 to 60 and y from 90 to 110. The other pixels' points, (200, 200), (0, 0) and
// (250, 10), lie outside, so exactly one pixel turns white.
const Rect aroundFirst = makeRect(40, 90, 20, 20);    // holds (50, 100)
const Rect aroundSecond = makeRect(190, 190, 20, 20); // holds (200, 200)
const Rgb white{255, 255, 255};
// The same size as the first image but with other pixels, so a reflection left over from the image
// before would show.
const std::vector<Rgb> nextImagePixels = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};

void selectRegion(AnalysisSession& session, const Rect& region)
{
    // The rectangle and the path describe the same region. The result is ignored here; the test of
    // the empty region checks it.
    session.scatterGramROISelected(region, BezierPath::bezierPathWithRect(region));
}

void reflect(AnalysisSession& session, const Rect& region)
{
    ASSERT_TRUE(session.reflectWhitePixels(region, BezierPath::bezierPathWithRect(region)));
}

// One row of the reflection table. What is shown and what is saved are listed apart because they
// can differ: after an empty region the view gets the plain pixels, while reflectedImage still
// holds the last reflection.
struct ReflectionStep
{
    const char* name;
    std::function<void(AnalysisSession&)> action;
    bool valid;
    bool cleared;
    std::vector<Rgb> shown;     // what displayWhitePixelImage gives the view
    std::vector<Rgb> reflected; // what a save writes as the reflected image
};

TEST(AnalysisSession, ReflectionStates)
{
    const std::vector<Rgb>& p = reflectionPixels;
    const std::vector<Rgb> firstWhite = {white, p[1], p[2], p[3]};
    // The first pixel has its own colour again: each reflection starts from the unreflected image
    // and does not add to the one before.
    const std::vector<Rgb> secondWhite = {p[0], white, p[2], p[3]};
    const std::vector<ReflectionStep> steps = {
        {"reflect the first region", [](AnalysisSession& s) { reflect(s, aroundFirst); }, true,
         false, firstWhite, firstWhite},
        {"reflect another region: only its pixels are white",
         [](AnalysisSession& s) { reflect(s, aroundSecond); }, true, false, secondWhite,
         secondWhite},
        {"an empty region clears the reflection",
         [](AnalysisSession& s) { selectRegion(s, Rect{}); }, false, true, p, secondWhite},
        {"reflect again", [](AnalysisSession& s) { reflect(s, aroundFirst); }, true, false,
         firstWhite, firstWhite},
        {"a new pair keeps the reflection for saving",
         [](AnalysisSession& s) { s.setChannelPair(2); }, true, false, firstWhite, firstWhite},
        {"a new image drops the reflection of the image before",
         [](AnalysisSession& s) { load(s, test::rgbImage(2, 2, nextImagePixels)); }, false, true,
         nextImagePixels, {}},
    };

    AnalysisSession session;
    load(session, test::rgbImage(2, 2, p));
    EXPECT_FALSE(session.reflectedImageValid);
    // Both flags are false before the first reflection, so neither is simply the opposite of the
    // other, although they are opposite after every step below.
    EXPECT_FALSE(session.reflectionCleared);
    for (const ReflectionStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.action(session);
        EXPECT_EQ(session.reflectedImageValid, step.valid);
        EXPECT_EQ(session.reflectionCleared, step.cleared);
        EXPECT_EQ(pixels(session.displayWhitePixelImage()), step.shown);
        EXPECT_EQ(pixels(session.reflectedImage), step.reflected);
        // No step corrects the background, so the displayed and the original pixels must stay
        // equal throughout.
        EXPECT_EQ(pixels(session.currentDisplayedImage), pixels(session.originalImage))
            << "the reflection paints a copy";
    }
}

TEST(AnalysisSession, RegionColumnGreysAndKeepsTheLastMOnesUntilRecalculated)
{
    AnalysisSession session;
    load(session, test::rgbImage(2, 2, reflectionPixels));
    // Reads the fields anew at each call: count and percentage for red, green and yellow, then for
    // the total.
    const auto regionColumn = [&] {
        const ResultFields& f = session.resultFields();
        return std::vector<QString>{f.yAxisROIPixelCountText,  f.yAxisROIPixelPercentText,
                                    f.xAxisROIPixelCountText,  f.xAxisROIPixelPercentText,
                                    f.xyAxisROIPixelCountText, f.xyAxisROIPixelPercentText,
                                    f.pixelCountROITotal,      f.pixelROIPercentTotal};
    };
    const std::vector<QString> greyed(8, QStringLiteral("--"));
    EXPECT_EQ(regionColumn(), greyed);
    EXPECT_FALSE(session.regionColumnEnabled());

    // The first pixel, (100, 50, 0), is yellow: one of one in the region.
    selectRegion(session, aroundFirst);
    EXPECT_TRUE(session.regionColumnEnabled());
    EXPECT_EQ(regionColumn(),
              (std::vector<QString>{"0", "0.00", "0", "0.00", "1", "100.00", "1", "100.00"}));
    session.calculateColocalization_M1M2();
    EXPECT_EQ(session.resultFields().coefficient_M1, "1.0000");
    EXPECT_EQ(session.resultFields().coefficient_M2, "1.0000");

    // (200, 200, 0) is yellow too; the region is new, the M texts stay until asked again.
    selectRegion(session, makeRect(0, 0, 256, 256));
    // The region now holds all four points, (0, 0) and (250, 10) among them, but only the two
    // yellow pixels count: 2 of 4 is 50.00.
    EXPECT_EQ(session.resultFields().pixelCountROITotal, "2");
    EXPECT_EQ(session.resultFields().pixelROIPercentTotal, "50.00");
    EXPECT_EQ(session.resultFields().coefficient_M1, "1.0000");
    EXPECT_EQ(session.resultFields().coefficient_M2, "1.0000");

    session.setROIPixelInfo(false);
    EXPECT_EQ(regionColumn(), greyed);
    // The M texts are emptied, whereas the counts and percentages change to "--".
    EXPECT_TRUE(session.resultFields().coefficient_M1.isEmpty());
    EXPECT_TRUE(session.resultFields().coefficient_M2.isEmpty());
    EXPECT_FALSE(session.regionColumnEnabled());

    // An empty region greys the column at once, after its single-colour count.
    selectRegion(session, aroundFirst);
    // Fills the M texts again; they were emptied above, and without this the last check would pass
    // even if the empty region left them alone.
    session.calculateColocalization_M1M2();
    // An empty region is reported by a false result, and the column is greyed in the same call.
    EXPECT_FALSE(session.scatterGramROISelected(Rect{}, BezierPath{}));
    EXPECT_EQ(regionColumn(), greyed);
    EXPECT_TRUE(session.resultFields().coefficient_M1.isEmpty());
}

// One combination of switches and the six texts it must give. There are four switches for six
// texts, because k1 and k2 share one and so do m1 and m2.
struct SwitchCase
{
    const char* name;
    CoefficientSwitches switches;
    // Rr, R, k1, k2, m1, m2
    std::vector<QString> texts;
};

TEST(AnalysisSession, CoefficientTextsFollowTheSwitches)
{
    // Every lit pixel has red (Y) = 2 x green (X).
    const std::vector<SwitchCase> cases = {
        {"all on",
         {true, true, true, true},
         {"1.0000", "1.0000", "0.5000", "2.0000", "1.0000", "1.0000"}},
        {"Rr off",
         {false, true, true, true},
         {"ND", "1.0000", "0.5000", "2.0000", "1.0000", "1.0000"}},
        {"R off",
         {true, false, true, true},
         {"1.0000", "ND", "0.5000", "2.0000", "1.0000", "1.0000"}},
        {"k1 off greys k2 too",
         {true, true, false, true},
         {"1.0000", "1.0000", "ND", "ND", "1.0000", "1.0000"}},
        {"m1 off greys m2 too",
         {true, true, true, false},
         {"1.0000", "1.0000", "0.5000", "2.0000", "ND", "ND"}},
        {"all off", {false, false, false, false}, {"ND", "ND", "ND", "ND", "ND", "ND"}},
    };
    AnalysisSession session;
    // The products sum to 20 x 10 + 100 x 50 = 5200, the squares of red to 10400 and those of
    // green to 2600. So k1 is 5200 / 10400 = 0.5, k2 is 5200 / 2600 = 2, and R is 5200 /
    // sqrt(10400 x 2600) = 1.
    load(session, test::rgbImage(3, 1, {{20, 10, 0}, {100, 50, 0}, {0, 0, 0}}));
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is reset between the cases, so each call must rewrite all six texts, an "ND"
        // from the case before included.
        session.calculateCoefficients(c.switches);
        const ResultFields& f = session.resultFields();
        EXPECT_EQ((std::vector<QString>{f.coefficient_Rr, f.coefficient_R, f.coefficient_k1,
                                        f.coefficient_k2, f.coefficient_m1, f.coefficient_m2}),
                  c.texts);
        EXPECT_DOUBLE_EQ(session.coefficients.overlap_k1, 0.5) << "computed whatever is shown";
    }
    session.setChannelPair(0);
    // The last case left "ND" here, so an empty text can only come from the pass that
    // setChannelPair starts.
    EXPECT_TRUE(session.resultFields().coefficient_Rr.isEmpty()) << "a new pass clears the texts";
}

} // namespace
} // namespace nimbra
