/*
 * Averages square blocks of samples into 8-bit RGB pixels. Output rows are computed in parallel,
 * and each task writes only its own scan line, so no lock is needed. The call blocks until the
 * rows are done, keeping the captured locals alive.
 */
#include "image/preview.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>
#include <vector>

namespace nimbra {

namespace {

// The 64-bit row and column keep the offset from overflowing int.
std::uint8_t sample(const Bitmap& b, std::int64_t row, std::int64_t column, int channel)
{
    if (b.isPlanar())
        return b.plane(channel)[row * b.bytesPerRow() + column];
    return b.bitmapData()[row * b.bytesPerRow() + column * b.samplesPerPixel() + channel];
}

} // namespace

QImage previewImage(const Bitmap& bitmap, int maxSide)
{
    const int w = bitmap.pixelsWide();
    const int h = bitmap.pixelsHigh();
    // Rounded up so the longer side fits: 2500 pixels with maxSide 1000 give factor 3 and 833
    // pixels, where factor 2 would give 1250.
    const int factor = std::max(1, (std::max(w, h) + maxSide - 1) / std::max(1, maxSide));
    const int outW = std::max(1, w / factor);
    const int outH = std::max(1, h / factor);
    QImage out(outW, outH, QImage::Format_RGB888);
    if (out.isNull() || w <= 0 || h <= 0)
        return QImage();
    const int channels = std::min(3, bitmap.isPlanar() ? bitmap.numberOfPlanes()
                                                       : bitmap.samplesPerPixel());
    std::vector<int> rows(outH);
    std::iota(rows.begin(), rows.end(), 0);
    QtConcurrent::blockingMap(rows, [&](int outRow) {
        std::uint8_t* dst = out.scanLine(outRow);
        const std::int64_t area = std::int64_t{factor} * factor;
        for (int outColumn = 0; outColumn < outW; ++outColumn) {
            for (int c = 0; c < 3; ++c) {
                // A one-channel bitmap repeats its first value and comes out grey.
                if (c >= channels) {
                    dst[outColumn * 3 + c] = dst[outColumn * 3];
                    continue;
                }
                std::int64_t sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += sample(bitmap, std::int64_t{outRow} * factor + dy,
                                      std::int64_t{outColumn} * factor + dx, c);
                // Adding half the area rounds to nearest: sum 11 over 4 samples gives 3, not 2.
                dst[outColumn * 3 + c] = static_cast<std::uint8_t>((sum + area / 2) / area);
            }
        }
    });
    return out;
}

} // namespace nimbra
