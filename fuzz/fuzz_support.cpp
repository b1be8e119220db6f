/*
 * Sets up Qt for a fuzz target and turns broken promises of the image readers into aborts. A
 * target runs initialiseQt once, wraps each input with bytesOf and hands the reader's result to
 * checkResult, which passes an image on to checkImage. A failed check ends in fail, so later
 * checks may rely on the earlier ones.
 */
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nimbra::fuzz {

namespace {

// Reachable through these globals, so never reported as leaks.
int qtArgc = 1;
// QCoreApplication keeps using the argument array after construction, so it must outlive the
// object. The second entry stays null to end the list.
char* qtArgv[] = {nullptr, nullptr};
QCoreApplication* application = nullptr;

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// NaN and infinity fail the first test, zero and negative values the second.
bool positiveAndFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

void initialiseQt(int* argc, char*** argv)
{
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Decoders warn about every damaged input; the fuzzer's output stays readable without them.
    qInstallMessageHandler(dropMessage);
    static char name[] = "nimbra-fuzz";
    qtArgv[0] = argc && *argc > 0 ? (*argv)[0] : name;
    application = new QCoreApplication(qtArgc, qtArgv);
}

// The caller's buffer must outlive the result and stay unchanged while it is read.
QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

void fail(const char* what)
{
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

void checkImage(const Image& image)
{
    const Bitmap& b = image.bitmap();
    const BitmapGeometry& g = b.geometry();
    if (g.pixelsWide <= 0 || g.pixelsHigh <= 0)
        fail("the bitmap has no pixels");
    if (g.samplesPerPixel != 3 && g.samplesPerPixel != 4)
        fail("the bitmap has neither 3 nor 4 samples a pixel");
    if (g.hasAlpha && g.samplesPerPixel != 4)
        fail("alpha without a fourth sample");
    // A planar bitmap counts the bits of one plane, so 8; a meshed one counts the whole pixel, so
    // 24 or 32.
    if (g.bitsPerPixel != (g.isPlanar ? 8 : 8 * g.samplesPerPixel))
        fail("the samples are not 8 bits");
    if (g.numberOfPlanes != (g.isPlanar ? g.samplesPerPixel : 1))
        fail("the number of planes does not match the arrangement");
    // Padding at the end of a row is allowed. The product is taken in 64 bits so that a huge width
    // cannot overflow int.
    if (g.bytesPerRow < std::int64_t{g.pixelsWide} * (g.isPlanar ? 1 : g.samplesPerPixel))
        fail("the rows are shorter than the width");
    if (g.bytesPerPlane != g.bytesPerRow * g.pixelsHigh)
        fail("the plane size does not match the rows");
    if (b.byteCount() != static_cast<std::size_t>(g.bytesPerPlane) * g.numberOfPlanes)
        fail("the byte count does not match the planes");
    if (!b.bitmapData())
        fail("the bitmap has no storage");
    if (!positiveAndFinite(image.size().width) || !positiveAndFinite(image.size().height))
        fail("the size in points is not positive and finite");
    // Reading every byte puts a bitmap shorter than its geometry in front of the sanitizer.
    unsigned sum = 0;
    for (std::size_t i = 0; i < b.byteCount(); ++i)
        sum += b.bitmapData()[i];
    // The volatile store makes the sum observable, which keeps the compiler from dropping the loop
    // and its reads.
    volatile unsigned sink = sum;
    (void)sink;
}

void checkResult(const ReadResult& result)
{
    if (result.image && !result.error.isEmpty())
        fail("an image together with an error");
    if (!result.image && result.error.isEmpty())
        fail("neither an image nor an error");
    if (result.image)
        checkImage(*result.image);
}

} // namespace nimbra::fuzz
