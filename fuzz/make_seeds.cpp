// Writes the seed files that tests/data lacks: small valid images of each format Qt reads, and
// TIFF files in the layouts the TIFF reader converts. Run once through the fuzz_seeds target;
// the files are kept in fuzz/seeds/.
#include "image/tiff_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <tiffio.h>

namespace {

using nimbra::test::TiffFixture;
using Bytes = std::vector<std::uint8_t>;

// An existing file is replaced. A short write counts as a failure, just as a failed open does.
bool save(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// 12 x 8 pixels of red, green and blue ramps, with a half-transparent corner when alpha is set.
QImage picture(QImage::Format format, bool alpha = false)
{
    // Drawing happens in ARGB32, where setPixel takes a colour; in an indexed format it would take
    // a table index. The conversion comes last. The ramps peak at 220, 210 and 216, so no channel
    // passes 255.
    QImage image(12, 8, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(
                x, y, qRgba(x * 20, y * 30, (x + y) * 12, alpha && x < 4 && y < 4 ? 128 : 255));
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(5906);  // 150 dpi
    return image.convertToFormat(format);
}

// The writer fills bytes through the buffer, which has to be open before the write. A quality of
// -1 leaves the choice to the format's own default.
QByteArray encoded(const QImage& image, const char* format, int quality = -1,
                   bool progressive = false,
                   QImageIOHandler::Transformations transform = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.setTransformation(transform);
    if (!writer.write(image))
        std::fprintf(stderr, "cannot encode %s: %s\n", format, qPrintable(writer.errorString()));
    return bytes;
}

// Low byte first, the order of both BMP and GIF: 0x0102 becomes 02 01. Bits above the sixteenth
// are dropped.
void put16(QByteArray& b, unsigned v)
{
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8 & 0xff);
}

// The low half goes first, so 40 becomes 28 00 00 00 in hexadecimal.
void put32(QByteArray& b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// An 8-bit run-length BMP of 6 x 4 pixels: runs, an absolute run, a delta and the end marks.
QByteArray rle8Bmp()
{
    // The pixel data are built before the headers because two header fields need their length.
    QByteArray pixels;
    const auto add = [&](std::initializer_list<int> bytes) {
        for (int v : bytes)
            pixels += static_cast<char>(v);
    };
    // Each run is a count and a colour index, and 0, 0 ends the row. With a positive height the
    // rows run from the bottom up, so this is the lowest one.
    add({6, 1, 0, 0});                   // a row of colour 1
    // 0, 4 announces four literal indices, 2 3 2 3, and 2, 1 adds two pixels of colour 1, which
    // fills the six columns. Literal data must end on an even byte; four indices need no padding.
    add({0, 4, 2, 3, 2, 3, 2, 1, 0, 0}); // absolute run of four, a run of two
    // 0, 2 is the delta mark and 2, 0 its distance: two columns right, no rows up. The run then
    // covers columns 2 and 3, and columns 0, 1, 4 and 5 get no value from the data.
    add({0, 2, 2, 0, 2, 3, 0, 0});       // a delta, then colour 3
    add({3, 2, 3, 1, 0, 1});             // the end of the bitmap
    QByteArray b("BM");
    // File header, information header and four palette entries of four bytes: 14 + 40 + 16 = 70,
    // where the pixel data start. With the 28 bytes built above, the file is 98 bytes long. A
    // change to the palette's length must be made here too.
    const std::uint32_t offset = 14 + 40 + 4 * 4;
    put32(b, offset + pixels.size());
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, 6);
    put32(b, 4);
    put16(b, 1);
    put16(b, 8);
    put32(b, 1); // BI_RLE8
    put32(b, static_cast<std::uint32_t>(pixels.size()));
    put32(b, 3780);
    put32(b, 3780);
    put32(b, 4);
    put32(b, 0);
    // Written low byte first, each entry lands as blue, green, red and a zero, so 0xff0000 is red.
    for (const std::uint32_t colour : {0x000000u, 0xff0000u, 0x00ff00u, 0x0000ffu})
        put32(b, colour);
    return b + pixels;
}

// LZW data whose codes never grow past the starting width: a clear code before the table would
// reach the next width.
QByteArray uncompressedLzw(const QByteArray& indices, int minimumCodeSize)
{
    // The clear code follows the last colour index, and the end code follows the clear code. For a
    // minimum size of 2 they are 4 and 5, and every code takes 3 bits. Indices must be below the
    // clear code.
    const int clear = 1 << minimumCodeSize;
    const int width = minimumCodeSize + 1;
    QByteArray out;
    std::uint32_t buffer = 0;
    int bits = 0;
    const auto put = [&](int code) {
        // Codes are packed from the lowest bit upwards and may straddle bytes. The codes 4, 0, 1
        // give 4 + (0 << 3) + (1 << 6) = 0x44 as the first byte, with one bit left over for the
        // next.
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>(buffer & 0xff);
            buffer >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = 0;
    put(clear);
    for (const char index : indices) {
        // A decoder adds a table entry for each index after the first since a clear. At size 2 the
        // second index adds entry 6; a third would add 7, and codes would then grow to 4 bits.
        // Clearing after clear - 2 = 2 indices comes just before that.
        if (sinceClear == clear - 2) {
            put(clear);
            sinceClear = 0;
        }
        put(static_cast<unsigned char>(index));
        ++sinceClear;
    }
    // The end code goes out at the same width, then the leftover bits are flushed, padded with
    // zeros at the top.
    put(clear + 1);
    if (bits > 0)
        out += static_cast<char>(buffer & 0xff);
    QByteArray blocks;
    // GIF carries the data in blocks of at most 255 bytes, each led by its length, and a block of
    // length zero ends them. The 48 indices used below become 73 codes or 219 bits, so one block
    // of 28 bytes.
    for (qsizetype at = 0; at < out.size(); at += 255) {
        const QByteArray block = out.mid(at, 255);
        blocks += static_cast<char>(block.size());
        blocks += block;
    }
    return blocks + QByteArray(1, '\0');
}

// A GIF of 8 x 6 pixels with four colours; optionally interlaced, with a transparent colour and a
// local colour table, and a second frame.
QByteArray gif(bool interlaced, bool transparent, bool localTable, bool twoFrames)
{
    // The length is given because the string starts with a zero byte and would otherwise be taken
    // as empty. The entries are black, red, green and blue.
    const QByteArray palette("\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", 12);
    QByteArray b("GIF89a");
    put16(b, 8);
    put16(b, 6);
    // The top bit announces the table, and the low three bits hold n for 2^(n + 1) colours: 1
    // means 4. Without the bit, the palette must not follow here.
    b += static_cast<char>(localTable ? 0x00 : 0x81); // global table of 4 colours
    b += '\0';
    b += '\0';
    if (!localTable)
        b += palette;
    // Both frames use these indices. They are stored in the same order when interlaced, and a
    // decoder then places the six stored rows at 0, 4, 2, 1, 3 and 5.
    QByteArray indices;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            indices += static_cast<char>((x + y) % 4);
    const int frames = twoFrames ? 2 : 1;
    for (int frame = 0; frame < frames; ++frame) {
        // The control block applies to the image that follows it, so it has to come first, once
        // per frame. It carries the transparency flag, the delay of 10 hundredths of a second and
        // the transparent index 2, which counts only when the flag is set.
        if (transparent || twoFrames) {
            b += QByteArray("\x21\xf9\x04", 3);
            b += static_cast<char>(transparent ? 0x01 : 0x00);
            put16(b, 10);
            b += static_cast<char>(2);
            b += '\0';
        }
        b += '\x2c';
        put16(b, 0);
        put16(b, 0);
        put16(b, 8);
        put16(b, 6);
        // 0x81 announces a local table of four colours and 0x40 interlacing; the two combine
        // freely. The local table must directly follow this byte.
        b += static_cast<char>((localTable ? 0x81 : 0) | (interlaced ? 0x40 : 0));
        if (localTable)
            b += palette;
        // The minimum code size in the file must equal the one passed to uncompressedLzw, or the
        // codes would be read at the wrong width.
        b += '\x02';
        b += uncompressedLzw(indices, 2);
    }
    b += '\x3b';
    return b;
}

// Values wrap at 256: 3, 10, 17 and so on up to 255 at index 36, then 6. Neighbouring bytes
// therefore differ, and the output is the same on each run.
Bytes ramp(std::size_t n, int step = 7)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(i * step + 3);
    return out;
}

TiffFixture layout(std::uint32_t w, std::uint32_t h, std::uint16_t spp, std::uint16_t bits,
                   std::uint16_t photometric)
{
    TiffFixture s;
    s.width = w;
    s.height = h;
    s.samplesPerPixel = spp;
    s.bitsPerSample = bits;
    s.photometric = photometric;
    // Each row is rounded up to whole bytes before it is multiplied by the height: 21 pixels of 1
    // bit take 3 bytes, so 5 rows take 15.
    s.data = ramp((std::size_t{w} * spp * bits + 7) / 8 * h);
    return s;
}

// The fixture is taken by value, changed and returned, so a variation of a layout fits inside the
// initialiser list below.
template <typename Change> TiffFixture with(TiffFixture s, Change change)
{
    change(s);
    return s;
}

std::vector<std::pair<const char*, TiffFixture>> tiffSeeds()
{
    // A 4-bit palette has 16 entries, stored as all reds, then all greens, then all blues. The
    // factor 4369 spreads 0 to 15 over the full 16 bits, as 15 * 4369 = 65535; blue stops at
    // 15000.
    std::vector<std::uint16_t> colormap(3 * 16);
    for (int i = 0; i < 16; ++i) {
        colormap[i] = static_cast<std::uint16_t>(i * 4369);
        colormap[16 + i] = static_cast<std::uint16_t>(65535 - i * 4369);
        colormap[32 + i] = static_cast<std::uint16_t>(i * 1000);
    }
    return {
        {"rgb8_lzw_300x150dpi.tif", with(layout(12, 8, 3, 8, PHOTOMETRIC_RGB),
                                         [](TiffFixture& s) {
                                             s.compression = COMPRESSION_LZW;
                                             s.xResolution = 300.0f;
                                             s.yResolution = 150.0f;
                                             s.resolutionUnit = RESUNIT_INCH;
                                         })},
        {"rgba8_planar_tiles.tif", with(layout(20, 18, 4, 8, PHOTOMETRIC_RGB),
                                        [](TiffFixture& s) {
                                            s.planar = true;
                                            // Tiles of 16 over 20 x 18 pixels need a 2 x 2 grid,
                                            // whose right and bottom tiles are only partly covered
                                            // by the image.
                                            s.tileSize = 16;
                                            s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
                                        })},
        {"rgb16_big_endian_cm.tif", with(layout(6, 4, 3, 16, PHOTOMETRIC_RGB),
                                         [](TiffFixture& s) {
                                             s.bigEndian = true;
                                             // 40 pixels a centimetre are 101.6 dpi, so a reader
                                             // that ignored the unit would report a visibly
                                             // different size.
                                             s.xResolution = 40.0f;
                                             s.yResolution = 40.0f;
                                             s.resolutionUnit = RESUNIT_CENTIMETER;
                                         })},
        {"grey16_tiles_deflate.tif", with(layout(20, 18, 1, 16, PHOTOMETRIC_MINISBLACK),
                                          [](TiffFixture& s) {
                                              s.tileSize = 16;
                                              s.compression = COMPRESSION_ADOBE_DEFLATE;
                                          })},
        {"grey1_min_is_white_packbits.tif",
         with(layout(21, 5, 1, 1, PHOTOMETRIC_MINISWHITE),
              [](TiffFixture& s) { s.compression = COMPRESSION_PACKBITS; })},
        {"grey_alpha_planar.tif", with(layout(5, 3, 2, 8, PHOTOMETRIC_MINISBLACK),
                                       [](TiffFixture& s) {
                                           s.planar = true;
                                           s.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
                                       })},
        {"palette4.tif", with(layout(7, 3, 1, 4, PHOTOMETRIC_PALETTE),
                              [&](TiffFixture& s) { s.colormap = colormap; })},
        {"grey32_float.tif", with(layout(3, 2, 1, 32, PHOTOMETRIC_MINISBLACK),
                                  [](TiffFixture& s) { s.sampleFormat = SAMPLEFORMAT_IEEEFP; })},
        {"rgb_five_samples.tif",
         with(layout(3, 2, 5, 8, PHOTOMETRIC_RGB),
              [](TiffFixture& s) {
                  // The alpha is the fifth sample here; the fourth is extra data without a stated
                  // meaning.
                  s.extraSamples = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNASSALPHA};
              })},
        {"cmyk8.tif", layout(4, 3, 4, 8, PHOTOMETRIC_SEPARATED)},
        {"cmyk8_tiles.tif", with(layout(20, 18, 4, 8, PHOTOMETRIC_SEPARATED),
                                 [](TiffFixture& s) { s.tileSize = 16; })},
        {"cmyk8_alpha.tif",
         with(layout(4, 3, 5, 8, PHOTOMETRIC_SEPARATED),
              [](TiffFixture& s) { s.extraSamples = {EXTRASAMPLE_ASSOCALPHA}; })},
        {"rgb64_float.tif", with(layout(3, 2, 3, 64, PHOTOMETRIC_RGB),
                                 [](TiffFixture& s) { s.sampleFormat = SAMPLEFORMAT_IEEEFP; })},
        {"ycbcr_jpeg.tif", with(layout(16, 16, 3, 8, PHOTOMETRIC_YCBCR),
                                [](TiffFixture& s) {
                                    s.compression = COMPRESSION_JPEG;
                                    // One strip holds all 16 rows, a height that divides evenly
                                    // into JPEG's blocks.
                                    s.rowsPerStrip = 16;
                                })},
        {"rgb32_uint.tif", layout(2, 2, 3, 32, PHOTOMETRIC_RGB)},
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS-FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString qt = root + QStringLiteral("/qt_image");
    const QString tif = root + QStringLiteral("/tiff");
    if (!QDir().mkpath(qt) || !QDir().mkpath(tif))
        return 1;
    // The &= operator does not short-circuit, so one failed file does not stop the others from
    // being written; the exit code still reports it.
    bool ok = true;
    ok &= save(qt, "rgb8_300x150dpi.png", encoded(picture(QImage::Format_RGB888), "png"));
    ok &= save(qt, "rgba8.png", encoded(picture(QImage::Format_ARGB32, true), "png"));
    ok &= save(qt, "grey16.png", encoded(picture(QImage::Format_Grayscale16), "png"));
    ok &= save(qt, "rgba16.png", encoded(picture(QImage::Format_RGBA64, true), "png"));
    ok &= save(qt, "indexed.png", encoded(picture(QImage::Format_Indexed8), "png"));
    ok &= save(qt, "mono.png", encoded(picture(QImage::Format_Mono), "png"));
    ok &= save(qt, "baseline_300x150dpi.jpg", encoded(picture(QImage::Format_RGB32), "jpeg", 90));
    ok &= save(qt, "progressive.jpg", encoded(picture(QImage::Format_RGB32), "jpeg", 75, true));
    ok &= save(qt, "grey.jpg", encoded(picture(QImage::Format_Grayscale8), "jpeg", 80));
    ok &= save(qt, "rotated.jpg",
               encoded(picture(QImage::Format_RGB32), "jpeg", 60, false,
                       QImageIOHandler::TransformationRotate90));
    ok &= save(qt, "rgb24.bmp", encoded(picture(QImage::Format_RGB888), "bmp"));
    ok &= save(qt, "argb32.bmp", encoded(picture(QImage::Format_ARGB32, true), "bmp"));
    ok &= save(qt, "indexed8.bmp", encoded(picture(QImage::Format_Indexed8), "bmp"));
    // This file and the GIFs come from the byte builders above instead of QImageWriter.
    ok &= save(qt, "rle8.bmp", rle8Bmp());
    ok &= save(qt, "global_table.gif", gif(false, false, false, false));
    ok &= save(qt, "interlaced_transparent.gif", gif(true, true, false, false));
    ok &= save(qt, "local_table_two_frames.gif", gif(false, false, true, true));
    for (const auto& [name, fixture] : tiffSeeds()) {
        const QByteArray bytes = nimbra::test::writeTiff(fixture, false);
        // An empty result marks the run as failed and is not saved, as && skips the call.
        ok &= !bytes.isEmpty() && save(tif, name, bytes);
    }
    ok &= save(tif, "two_pages.tif",
               nimbra::test::writeTiff(layout(3, 2, 3, 8, PHOTOMETRIC_RGB), true));
    return ok ? 0 : 1;
}
