/*
 * Checks the stages of a batch one by one. Inputs are collected from files and folders, grouped
 * into images with distinct result names, sized from their headers and turned into memory
 * estimates; a gate and a job count then limit how much runs at once. Most tests are tables of
 * inputs and expected results. The tests of collecting work in a temporary folder filled anew for
 * each of them, and the gate is tried with real threads.
 */
#include "cli/batch_inputs.h"
#include "cli/batch_runner.h"
#include "cli/image_probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace nimbra::cli {
namespace {

TEST(ResultsNames, NoTwoFilesShareResults)
{
    // The n-th name belongs to the n-th file. A name is the file name without folder and last
    // suffix, so "run.2.tif" gives "run.2". The first file to want a name gets it plain and later
    // ones get _2, _3 and so on, whatever their suffix. For ".tif" nothing would be left, so the
    // whole name is kept.
    const struct
    {
        QStringList files;
        QStringList names;
    } cases[] = {
        {{"a/cells.tif", "b/nuclei.tif"}, {"cells", "nuclei"}},
        {{"a/x.tif", "b/x.tif", "c/x.png"}, {"x", "x_2", "x_3"}},
        // x_2 is another file's own name, so the second x takes x_3.
        {{"a/x.tif", "b/x.tif", "x_2.tif"}, {"x", "x_3", "x_2"}},
        {{"x_2.tif", "a/x.tif", "b/x.tif"}, {"x_2", "x", "x_3"}},
        {{"run.2.tif", "run.2.png"}, {"run.2", "run.2_2"}},
        {{"dir/.tif"}, {".tif"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        EXPECT_EQ(resultsNames(c.files), c.names);
    }
}

// GoogleTest makes a new object for each test, so each one starts with its own folder and may
// change it freely.
class BatchInputsTest : public testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QByteArray tiff = fixture();
        // b.tif is written before a.tif, so that sorted results are less likely to come from the
        // order of creation. The image in "out" plays the part of an earlier result.
        for (const char* name : {"b.tif", "a.tif", "sub/c.tif", "out/old_Image.tif"})
            write(name, tiff);
        write("notes.txt", "plain text, not an image");
    }

    static QByteArray fixture()
    {
        QFile file(QStringLiteral(NIMBRA_TEST_DATA_DIR "/cli/cells.tif"));
        // An EXPECT because ASSERT cannot be used in a function that returns a value. If opening
        // fails, the test goes on with empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        // QFile does not create folders, so "sub" and "out" must exist before the file is opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope, so the bytes are on disk by the time the
        // caller reads them.
        file.write(bytes);
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(BatchInputsTest, FoldersGiveTheirImagesSorted)
{
    const BatchInputs flat = collectBatchInputs({dir_.path()}, false, path("out"));
    EXPECT_EQ(flat.files, (QStringList{path("a.tif"), path("b.tif")}));
    // This is notes.txt. The files in subfolders are not counted, as they are not visited.
    EXPECT_EQ(flat.skippedFiles, 1);

    const BatchInputs deep = collectBatchInputs({dir_.path()}, true, path("out"));
    // The recursive search enters "sub" but leaves out the output folder, so that results of an
    // earlier run are not analysed as inputs.
    EXPECT_EQ(deep.files, (QStringList{path("a.tif"), path("b.tif"), path("sub/c.tif")}));

    // Named as an input itself, the output folder is read like any other.
    EXPECT_EQ(collectBatchInputs({path("out")}, false, path("out")).files,
              QStringList{path("out/old_Image.tif")});
}

TEST_F(BatchInputsTest, NamedFilesAreKeptAsNamedAndTakenOnce)
{
    // A file named is taken whatever it holds, so that it is reported; so is a missing one.
    const BatchInputs inputs = collectBatchInputs(
        {path("notes.txt"), path("missing.tif"), dir_.path(), path("a.tif")}, false);
    // The folder is expanded at its place in the list. Its a.tif comes from there, so the later
    // mention of the same file adds nothing, and notes.txt is not repeated either.
    EXPECT_EQ(inputs.files,
              (QStringList{path("notes.txt"), path("missing.tif"), path("a.tif"), path("b.tif")}));
}

TEST(BatchItems, PatternsMakeOneImageOfEachSetOfChannelFiles)
{
    // Both folders have an "a", and the q files come green first. Files must be matched by folder
    // as well as by name, and the order of the list must not decide the colours.
    const QStringList files{"p/a_c1.tif", "p/b_c1.tif",  "p/a_c2.tif", "q/a_c2.tif",
                            "q/a_c1.tif", "p/notes.tif", "p/_c1.tif",  "p/_c2.tif"};
    ChannelOptions patterns;
    // The empty third pattern means that there is no blue channel, so two files complete a set.
    patterns.files = {"*_c1.tif", "*_c2.tif", ""};
    const std::vector<BatchItem> items = batchItems(files, patterns);
    // Complete sets come first and the files left over follow, each group in the order of the
    // input. Leftovers have an error and no name.
    const struct
    {
        QString label;
        QString name;
        // True when the name had to change to stay unique: q/a would also be "a" and becomes
        // "a_2".
        bool renamed;
        const char* errorContains;
    } expected[] = {
        {"p/a_c1.tif + p/a_c2.tif", "a", false, nullptr},
        {"q/a_c1.tif + q/a_c2.tif", "a_2", true, nullptr},
        // The * may stand for nothing: then the red file names the image.
        {"p/_c1.tif + p/_c2.tif", "_c1", false, nullptr},
        {"p/b_c1.tif", "", false, "other channel files of its image are missing"},
        {"p/notes.tif", "", false, "matches none of the channel patterns"},
    };
    // An ASSERT, since the loop indexes both lists with the same number.
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].label.toStdString());
        EXPECT_EQ(items[i].label(), expected[i].label);
        EXPECT_EQ(items[i].name, expected[i].name);
        EXPECT_EQ(items[i].renamed, expected[i].renamed);
        if (expected[i].errorContains) {
            // A failed item carries the single file it is about.
            EXPECT_EQ(items[i].file, expected[i].label);
            EXPECT_TRUE(items[i].error.contains(QLatin1String(expected[i].errorContains)))
                << items[i].error.toStdString();
        } else {
            EXPECT_TRUE(items[i].error.isEmpty()) << items[i].error.toStdString();
        }
    }

    // Without patterns each file is an image of its own.
    const std::vector<BatchItem> plain = batchItems({"a/x.tif", "b/x.tif"}, {});
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[1].file, QStringLiteral("b/x.tif"));
    EXPECT_EQ(plain[1].name, QStringLiteral("x_2"));
    EXPECT_TRUE(plain[1].renamed);
}

TEST(MemoryGate, AdmitsWithinTheBudgetAndAnOversizedImageAlone)
{
    // With a budget of 100, two requests of 60 make 120, so they run one at a time. Three of 30
    // make 90 and a fourth would make 120. The 150 fits in no case and is let in alone, so the
    // peak is 150 and not 160.
    const struct
    {
        std::vector<std::int64_t> requests;
        std::int64_t budget;
        std::int64_t peak; // the most admitted at once
    } cases[] = {
        {{60, 60, 60, 60}, 100, 60},
        {{30, 30, 30, 30, 30, 30}, 100, 90},
        {{150, 10}, 100, 150},
    };
    for (const auto& c : cases) {
        MemoryGate gate(c.budget);
        // Counted apart from the gate, so that its own peak() is not the only witness.
        std::atomic<std::int64_t> inUse = 0;
        std::atomic<std::int64_t> worst = 0;
        std::vector<std::thread> threads;
        for (const std::int64_t bytes : c.requests) {
            // The size is captured by value because the loop variable changes while the thread
            // runs. The references stay valid as the threads are joined below.
            threads.emplace_back([&, bytes] {
                gate.acquire(bytes);
                const std::int64_t now = inUse += bytes;
                std::int64_t seen = worst;
                // Raises the maximum without a lock. A failed exchange reloads seen, so the loop
                // ends once this value is stored or another thread has stored one at least as
                // large.
                while (now > seen && !worst.compare_exchange_weak(seen, now)) {
                }
                // Holds the memory long enough for the threads to overlap; otherwise they could
                // finish one after another and not test the limit.
                QThread::msleep(20);
                // Must come before the release. The other way round, a waiting thread could be let
                // in and add its bytes while these are still counted, and the test would fail with
                // a correct gate.
                inUse -= bytes;
                gate.release(bytes);
            });
        }
        for (std::thread& t : threads)
            t.join();
        // At most, not equal: the scheduler may happen never to run as many threads together as
        // the budget allows.
        EXPECT_LE(worst.load(), c.peak);
        EXPECT_LE(gate.peak(), c.peak);
    }
}

TEST(ImageProbe, SizesImagesFromTheirHeaders)
{
    // The dimensions are width, height and bytes per pixel. For the four-channel file the last is
    // 4 * 2 + 3 = 11, and for the two-channel file 2 * 2 + 3 = 7.
    const struct
    {
        const char* file;
        std::optional<ImageDimensions> dimensions;
    } cases[] = {
        {"cli/cells.tif", ImageDimensions{48, 32, 3}},
        {"image/planar_30x20_300dpi.tif", ImageDimensions{30, 20, 3}},
        {"image/no_resolution.png", ImageDimensions{30, 20, 8}},
        {"image/text.tif", std::nullopt},
        // Up to three channel planes and a projection at 2 bytes a sample, and their merge.
        {"channels/hyperstack_c4_z3_t2.tif", ImageDimensions{5, 4, 4 * 2 + 3}},
        {"channels/hyperstack_c2.tif", ImageDimensions{6, 4, 2 * 2 + 3}},
        {"channels/ihc_red.tif", ImageDimensions{96, 96, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<ImageDimensions> probed =
            probeImageDimensions(QStringLiteral(NIMBRA_TEST_DATA_DIR "/") + c.file);
        // Both present or both absent, so that the expected value can be dereferenced below
        // whenever one was probed.
        ASSERT_EQ(probed.has_value(), c.dimensions.has_value());
        if (probed) {
            EXPECT_EQ(probed->width, c.dimensions->width);
            EXPECT_EQ(probed->height, c.dimensions->height);
            EXPECT_EQ(probed->bytesPerPixel, c.dimensions->bytesPerPixel);
        }
    }
}

TEST(ImageProbe, EstimatesGrowWithWhatTheOptionsKeep)
{
    const ImageDimensions image{6000, 4000, 3};
    const std::int64_t pixels = 24'000'000;
    AnalysisOptions plain;
    // The 3 bytes of the image itself and 5 for the analysis, 192 million bytes in all.
    EXPECT_EQ(estimatedWorkingMemory(image, 0, plain), pixels * 8);
    AnalysisOptions everything;
    everything.background = BackgroundLevels{};
    everything.reflect = true;
    everything.images = true;
    // Background, reflection and images together add 11 bytes per pixel to the 8.
    EXPECT_EQ(estimatedWorkingMemory(image, 0, everything), pixels * 19);
    // The last argument adds 2 bytes per pixel.
    EXPECT_EQ(estimatedWorkingMemory(image, 0, plain, true), pixels * 10);

    // Two greyscale files of 96 x 96: their pixels, the merge and the analysis.
    const QString channels = QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/");
    // 9216 is 96 * 96, and the factors add up to 10 bytes per pixel, so the estimate is 92160.
    EXPECT_EQ(estimatedMergeMemory({channels + "ihc_red.tif", channels + "ihc_green.tif"}, plain),
              9216 * (1 + 1 + 3 + 5));
    // Without dimensions the estimate is four times the second argument.
    EXPECT_EQ(estimatedWorkingMemory(std::nullopt, 1000, plain), 4000);
    // 2^40 * 2^40 is far beyond 64 bits. The estimate stops at the largest value; one that wrapped
    // round could come out small and let the image through the gate.
    EXPECT_EQ(estimatedWorkingMemory(
                  ImageDimensions{std::int64_t{1} << 40, std::int64_t{1} << 40, 3}, 0, plain),
              std::numeric_limits<std::int64_t>::max());
}

TEST(BatchJobCount, NeverMoreThanTheCoresOrTheFiles)
{
    // Taken from the machine that runs the test, so the expectations hold on different ones. The
    // first two assume that it has no more than 1000 cores.
    const int cores = QThread::idealThreadCount();
    // Zero jobs means that no number was asked for, and the cores decide.
    EXPECT_EQ(batchJobCount(0, 1000), cores);
    EXPECT_EQ(batchJobCount(cores + 5, 1000), cores);
    EXPECT_EQ(batchJobCount(1, 1000), 1);
    EXPECT_EQ(batchJobCount(0, 1), 1);
    // Even without files the count is 1 and not 0.
    EXPECT_EQ(batchJobCount(0, 0), 1);
}

} // namespace
} // namespace nimbra::cli
