/*
 * Turns the description of an image into the bytes of a real TIFF, encoded by libtiff in a
 * temporary directory. writeTiff sets the tags with writeDirectory and then encodes the samples
 * with writePixels, in that order because libtiff sizes strips and tiles from the tags. The file
 * is read back only after it is closed, when its directory is on disk. An empty array means that
 * the file could not be opened.
 */
#include "image/tiff_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <tiffio.h>

namespace nimbra::test {

namespace {

void writeDirectory(TIFF* tif, const TiffFixture& s)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, s.samplesPerPixel);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, s.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, s.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, s.sampleFormat);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, s.compression);
    // The colour mode belongs to the JPEG codec, so it can be set only once the compression is. It
    // makes libtiff accept RGB samples and convert them to YCbCr itself.
    if (s.compression == COMPRESSION_JPEG && s.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (!s.extraSamples.empty())
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(s.extraSamples.size()),
                     s.extraSamples.data());
    // Unset options write no tag, so a reader really meets a file without them.
    if (s.xResolution)
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, *s.xResolution);
    if (s.yResolution)
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, *s.yResolution);
    if (s.resolutionUnit)
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, *s.resolutionUnit);
    if (!s.colormap.empty()) {
        // libtiff takes 2^bitsPerSample entries from each of the three pointers, so n must be 256
        // for 8 bits and 16 for 4.
        const std::size_t n = s.colormap.size() / 3;
        std::vector<std::uint16_t> map = s.colormap;
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
    }
    if (s.tileSize) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, s.tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, s.tileSize);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, s.rowsPerStrip);
    }
}

void writePixels(TIFF* tif, const TiffFixture& s)
{
    const int planes = s.planar ? s.samplesPerPixel : 1;
    const int samplesInPlane = s.planar ? 1 : s.samplesPerPixel;
    // Rows are padded to whole bytes: 20 one-bit pixels take (20 + 7) / 8 = 3 bytes.
    const std::size_t scanline = (std::size_t{s.width} * samplesInPlane * s.bitsPerSample + 7) / 8;
    const std::size_t planeBytes = scanline * s.height;
    for (int p = 0; p < planes; ++p) {
        const std::uint8_t* plane = s.data.data() + p * planeBytes;
        if (!s.tileSize) {
            const std::uint32_t strips = (s.height + s.rowsPerStrip - 1) / s.rowsPerStrip;
            for (std::uint32_t strip = 0; strip < strips; ++strip) {
                // The last strip may be shorter: 3 rows in strips of 2 give strips of 2 and 1.
                const std::uint32_t rows =
                    std::min(s.rowsPerStrip, s.height - strip * s.rowsPerStrip);
                // libtiff may swap bytes in the buffer it is given, so it gets a copy and the
                // fixture stays as it was.
                std::vector<std::uint8_t> buffer(plane + strip * s.rowsPerStrip * scanline,
                                                 plane +
                                                     (strip * s.rowsPerStrip + rows) * scanline);
                TIFFWriteEncodedStrip(tif, p * strips + strip, buffer.data(),
                                      static_cast<tmsize_t>(buffer.size()));
            }
            continue;
        }
        const std::size_t tileRow =
            (std::size_t{s.tileSize} * samplesInPlane * s.bitsPerSample + 7) / 8;
        for (std::uint32_t y = 0; y < s.height; y += s.tileSize) {
            for (std::uint32_t x = 0; x < s.width; x += s.tileSize) {
                std::vector<std::uint8_t> tile(tileRow * s.tileSize, 0);
                // Exact only when the tile starts on a byte boundary, as with tiles 16 wide: x =
                // 16 at one bit is byte 2.
                const std::size_t offset = std::size_t{x} * samplesInPlane * s.bitsPerSample / 8;
                // Tiles keep their full size at the edges; what lies outside the image stays zero.
                for (std::uint32_t r = 0; r < s.tileSize && y + r < s.height; ++r)
                    std::memcpy(tile.data() + r * tileRow, plane + (y + r) * scanline + offset,
                                std::min(tileRow, scanline - offset));
                TIFFWriteEncodedTile(tif,
                                     TIFFComputeTile(tif, x, y, 0, static_cast<std::uint16_t>(p)),
                                     tile.data(), static_cast<tmsize_t>(tile.size()));
            }
        }
    }
}

} // namespace

QByteArray writeTiff(const TiffFixture& fixture, bool secondPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixture.tif"));
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), fixture.bigEndian ? "wb" : "wl");
    if (!tif)
        return {};
    writeDirectory(tif, fixture);
    writePixels(tif, fixture);
    if (secondPage) {
        // Ends the first page and starts an empty directory, so the second page needs its own
        // tags.
        TIFFWriteDirectory(tif);
        TiffFixture page;
        page.data = {1, 2, 3};
        writeDirectory(tif, page);
        writePixels(tif, page);
    }
    TIFFClose(tif);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace nimbra::test
