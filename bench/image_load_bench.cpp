// Loading a 24-megapixel RGB TIFF the way the application does (readImageFile, then
// normaliseImage) against a plain libtiff read of the same file into one buffer. The ratios of the
// pairs are printed at the end of the run.
#include "image/image_loader.h"
#include "image/normalisation.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// Writes a test TIFF for each variant on first use, then times three readers on it: the
// application's two steps, and libtiff strip by strip with and without memory mapping. The files
// are made before the timed loops and kept in a temporary directory until the program ends. The
// reporter groups the times by variant and divides the application's time by each libtiff time,
// which works because the three readers of a variant are registered under the same case name.
constexpr std::uint32_t width = 6000;
constexpr std::uint32_t height = 4000;

// The name serves both as the key under which fileFor remembers the file and as the file's name,
// so it has to be unique among the variants.
struct Variant
{
    const char* name;
    bool planar;
    float dpi;
};

constexpr Variant meshed72{"meshed 72 dpi", false, 72.0f};
constexpr Variant meshed300{"meshed 300 dpi", false, 300.0f};
constexpr Variant planar72{"planar 72 dpi", true, 72.0f};

// Writes an uncompressed file so that the times are those of the readers, not of a codec.
bool writeFile(const std::string& path, const Variant& v)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    const int samplesInRow = v.planar ? 1 : 3;
    // The smallest count of whole rows that exceeds 64 KiB. An interleaved row has 18,000 bytes,
    // so 3 + 1 = 4 rows make a strip of 72,000; a planar row has 6,000, so 10 + 1 = 11 rows make
    // 66,000.
    const std::uint32_t rowsPerStrip = 65536 / (width * samplesInRow) + 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, v.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, v.dpi);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, v.dpi);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<std::uint8_t> row(std::size_t{width} * samplesInRow);
    bool ok = true;
    // A planar file is written one whole plane after another, an interleaved one in a single turn.
    // The first scanline that fails ends both loops, and the file is still closed.
    for (int plane = 0; plane < (v.planar ? 3 : 1) && ok; ++plane)
        for (std::uint32_t y = 0; y < height && ok; ++y) {
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<std::uint8_t>((i * 7 + y * 3 + plane * 50) & 0xff);
            ok = TIFFWriteScanline(tif, row.data(), y, static_cast<std::uint16_t>(plane)) == 1;
        }
    TIFFClose(tif);
    return ok;
}

const std::string& fileFor(const Variant& v)
{
    static QTemporaryDir dir;
    // References to map elements stay valid when others are added, so the returned path can be
    // held while further files are made.
    static std::map<std::string, std::string> files;
    auto it = files.find(v.name);
    if (it == files.end()) {
        const std::string path =
            QFile::encodeName(dir.filePath(QString::fromLatin1(v.name) + ".tif")).toStdString();
        // The path is remembered even when writing failed, so the attempt and its message come
        // once per variant.
        if (!writeFile(path, v))
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
        it = files.emplace(v.name, path).first;
    }
    return it->second;
}

void BM_Application(benchmark::State& state, Variant v)
{
    const QString path = QFile::decodeName(fileFor(v).c_str());
    for (auto _ : state) {
        const nimbra::ReadResult read = nimbra::readImageFile(path);
        if (!read.image) {
            state.SkipWithError(read.error.toStdString().c_str());
            return;
        }
        const nimbra::NormalisedImage n = nimbra::normaliseImage(*read.image);
        benchmark::DoNotOptimize(n.image->bitmap().bitmapData());
    }
}

// mode "r" maps the file into memory, libtiff's default; "rm" reads it, as the application does.
void plainLibtiff(benchmark::State& state, Variant v, const char* mode)
{
    const std::string& path = fileFor(v);
    TIFFSetWarningHandler(nullptr);
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.c_str(), mode);
        if (!tif) {
            state.SkipWithError("cannot open");
            return;
        }
        const std::size_t bytes = std::size_t{width} * height * 3;
        // Plain new leaves the bytes uninitialised, so no zero-filling is added to the baseline's
        // time.
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bytes]);
        const tmsize_t stripSize = TIFFStripSize(tif);
        std::size_t offset = 0;
        for (std::uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
            // The offset grows by the bytes really read, because the last strip of a plane is
            // short: 4000 rows in strips of 11 leave 7, or 42,000 bytes. The next plane then
            // follows without a gap, and the planes stay separate in the buffer. The minimum keeps
            // a read from running past the buffer's end.
            const tmsize_t n = TIFFReadEncodedStrip(
                tif, s, buffer.get() + offset,
                std::min<tmsize_t>(stripSize, static_cast<tmsize_t>(bytes - offset)));
            if (n < 0)
                break;
            offset += static_cast<std::size_t>(n);
        }
        TIFFClose(tif);
        benchmark::DoNotOptimize(buffer.get());
    }
}

void BM_PlainLibtiff(benchmark::State& state, Variant v)
{
    plainLibtiff(state, v, "r");
}

void BM_PlainLibtiffUnmapped(benchmark::State& state, Variant v)
{
    plainLibtiff(state, v, "rm");
}

// The library joins function and case into a name such as BM_Application/meshed_72dpi, which the
// reporter splits again at the slash. The times are comparable because the nine benchmarks share
// one unit.
BENCHMARK_CAPTURE(BM_Application, meshed_72dpi, meshed72)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLibtiff, meshed_72dpi, meshed72)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLibtiffUnmapped, meshed_72dpi, meshed72)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Application, meshed_300dpi, meshed300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLibtiff, meshed_300dpi, meshed300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLibtiffUnmapped, meshed_300dpi, meshed300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Application, planar_72dpi, planar72)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLibtiff, planar_72dpi, planar72)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLibtiffUnmapped, planar_72dpi, planar72)->Unit(benchmark::kMillisecond);

// Prints, after the usual table, each case's application time over its plain libtiff time.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            // BM_PlainLibtiff/planar_72dpi is stored under planar_72dpi, then BM_PlainLibtiff.
            // With repetitions the last run replaces the earlier ones.
            times_[name.substr(slash + 1)][name.substr(0, slash)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [variant, byReader] : times_) {
            const auto ours = byReader.find("BM_Application");
            if (ours == byReader.end())
                continue;
            for (const char* baseline : {"BM_PlainLibtiff", "BM_PlainLibtiffUnmapped"}) {
                const auto plain = byReader.find(baseline);
                // A reader left out by a filter has no entry, and a time of 0 would make the
                // division meaningless; either way the line is dropped.
                if (plain != byReader.end() && plain->second > 0)
                    std::printf("%-14s BM_Application / %-23s = %.2f\n", variant.c_str(), baseline,
                                ours->second / plain->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
