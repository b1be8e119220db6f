/*
 * Checks how a set of results is saved under one base path. The base path and the options give an
 * ordered list of output paths, existingPaths picks out those already taken, and writeResultsFiles
 * writes the text and images of a plan and returns the failures. The naming tests touch no disk;
 * the others work in temporary folders.
 */
#include "image/image.h"
#include "output/results_files.h"
#include "output/results_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PlanCase
{
    const char* name;
    QString base;
    // In the table only 0 gives ".xls"; 1, 4 and -1, which stands for no selection, give ".txt".
    int formatIndex;
    bool saveImages;
    // Counts only together with saveImages: the row with images off and this set expects the text
    // file alone.
    bool reflectedImageValid;
    QStringList expected;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResultsPlan : public testing::TestWithParam<PlanCase>
{
};

// Suffixes go after the base path without a look at any extension in it, so "/d/results.txt" with
// format 1 gives "/d/results.txt.txt".
TEST_P(ResultsPlan, NamesAreAppendedToThePathAsTyped)
{
    const PlanCase& c = GetParam();
    EXPECT_EQ(
        nimbra::resultsOutputPaths(c.base, c.formatIndex, c.saveImages, c.reflectedImageValid),
        c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsPlan,
    testing::Values(PlanCase{"SpreadsheetWithAllImages",
                             "/d/results",
                             0,
                             true,
                             true,
                             {"/d/results.xls", "/d/results_Image.tif", "/d/results_SGram.tif",
                              "/d/results_ImgReflect.tif"}},
                    PlanCase{"TypedExtensionIsKept",
                             "/d/results.txt",
                             1,
                             true,
                             false,
                             {"/d/results.txt.txt", "/d/results.txt_Image.tif",
                              "/d/results.txt_SGram.tif"}},
                    PlanCase{"NoReflectionNoReflectedImage",
                             "/d/r",
                             0,
                             true,
                             false,
                             {"/d/r.xls", "/d/r_Image.tif", "/d/r_SGram.tif"}},
                    PlanCase{"ImagesOffTextOnly", "/d/r", 0, false, true, {"/d/r.xls"}},
                    PlanCase{"NoSelectionIsPlainText", "/d/r", -1, false, false, {"/d/r.txt"}},
                    PlanCase{"LaterIndexIsPlainText", "/d/r", 4, false, false, {"/d/r.txt"}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ResultsFiles, ExistingPathsListsWhatWouldBeReplacedInOrder)
{
    QTemporaryDir dir;
    const QStringList paths = nimbra::resultsOutputPaths(dir.filePath("r"), 0, true, true);
    // The last path is created before the first, so the result can match only by following the
    // order of the list.
    touch(paths[3]);
    touch(paths[0]);
    // The link points to nothing, and a plain existence check follows links and would say false.
    // It must be listed all the same, because the name is taken. paths[1] is never made and must
    // be absent.
    QFile::link(dir.filePath("nowhere"), paths[2]);
    EXPECT_EQ(nimbra::existingPaths(paths), (QStringList{paths[0], paths[2], paths[3]}));
}

nimbra::Image smallImage()
{
    auto bitmap = nimbra::Bitmap::create(3, 2, 3, false, false);
    // One sample is set to a known value; the tests using this image look at which files appear,
    // not at their pixels.
    bitmap->bitmapData()[0] = 200;
    return nimbra::Image(std::move(*bitmap));
}

TEST(ResultsFiles, WritesTheTextAndTheImagesOfThePlan)
{
    QTemporaryDir dir;
    const nimbra::ResultsOutputPlan plan =
        nimbra::planResultsOutput(dir.filePath("results"), 0, true, false);
    const nimbra::Image image = smallImage();
    nimbra::ResultFields fields;
    fields.coefficient_M1 = "0.5000";
    // An image is passed for the reflected slot although the plan was made without one. The folder
    // listing below shows that the plan decides which files are written.
    const auto failures = nimbra::writeResultsFiles(plan, fields, {&image, &image, &image});
    EXPECT_TRUE(failures.empty());
    QFile text(plan.textPath);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), nimbra::outputPixelCoefficientText(fields));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"results.xls", "results_Image.tif", "results_SGram.tif"}));
}

TEST(ResultsFiles, AFailureIsReportedAndTheOtherFilesAreStillWritten)
{
    QTemporaryDir dir;
    nimbra::ResultsOutputPlan plan = nimbra::planResultsOutput(dir.filePath("r"), 1, true, true);
    // Redirected into a folder that does not exist, so that the text write, the first of the four,
    // fails.
    plan.textPath = dir.filePath("missing/r.txt");
    const nimbra::Image image = smallImage();
    // The null third image stands where the plan expects a reflected image, which must give a
    // second failure naming that path.
    const auto failures = nimbra::writeResultsFiles(plan, {}, {&image, &image, nullptr});
    // The count is asserted before indexing. Failures come in the order of the plan, text first
    // and reflected image last.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, plan.textPath);
    EXPECT_EQ(failures[1].path, plan.reflectedImagePath);
    EXPECT_TRUE(failures[1].error.contains(plan.reflectedImagePath));
    EXPECT_TRUE(QFile::exists(plan.imagePath));
    EXPECT_TRUE(QFile::exists(plan.scatterGramPath));
}

} // namespace
