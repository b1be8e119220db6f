#include "analysis/reflection.h"

#include "analysis/channel_pair.h"
#include "analysis/memory_hints.h"
#include "analysis/parallel.h"
#include "analysis/pixel_layouts.h"
#include "analysis/region_walk.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace nimbra {

namespace {

// Threads get at least this many pixels each.
constexpr std::int64_t minimumPixelsPerThread = std::int64_t{1} << 18;

int threadsFor(int requested, std::int64_t pixels, std::int64_t rows)
{
    return static_cast<int>(std::min<std::int64_t>(
        {effectiveThreadCount(requested),
         std::max<std::int64_t>(1, (pixels + minimumPixelsPerThread - 1) / minimumPixelsPerThread),
         std::max<std::int64_t>(1, rows)}));
}

// Paints the members among walk.rows[first .. last).
template <class Layout>
void paintWalkRows(const Layout& layout, const RegionWalk& walk, std::size_t first,
                   std::size_t last, const RegionSelection& selection, RevealColour colour)
{
    auto isMember = [&selection](std::uint32_t key) { return selection.containsKey(key); };
    for (std::size_t r = first; r < last; ++r)
        for (const ColumnRun& run : walk.columnRuns)
            detail::paintMembers(layout, walk.rows[r], run.first, run.count, isMember, colour);
}

// Walks the bitmap's rows in batches handed out to the threads; for each batch, copy(begin, end)
// and then paints the walk's rows among them. The walk's rows are ascending and distinct, so no
// two threads touch the same pixel.
template <class Layout, class CopyRows>
void paintInBatches(const Layout& layout, const RegionWalk& walk, std::int64_t bitmapRows,
                    const RegionSelection& selection, RevealColour colour, int threads,
                    const CopyRows& copyRows)
{
    const std::int64_t batch = std::max<std::int64_t>(1, bitmapRows / (8 * threads));
    std::atomic<std::int64_t> next{0};
    runWorkers(threads, [&](int) {
        for (;;) {
            const std::int64_t begin = next.fetch_add(batch, std::memory_order_relaxed);
            if (begin >= bitmapRows)
                break;
            const std::int64_t end = std::min(bitmapRows, begin + batch);
            copyRows(begin, end);
            const auto first = static_cast<std::size_t>(
                std::lower_bound(walk.rows.begin(), walk.rows.end(), begin) - walk.rows.begin());
            const auto last = static_cast<std::size_t>(
                std::lower_bound(walk.rows.begin(), walk.rows.end(), end) - walk.rows.begin());
            paintWalkRows(layout, walk, first, last, selection, colour);
        }
    });
}

RegionWalk walkOf(const Bitmap& bitmap, const ImageGeometry& geometry, const Rect& region)
{
    // Painting a pixel twice changes nothing, so each is visited once.
    return distinctPixels(
        planRegionWalk(region, geometry.imageHeight, bitmap.pixelsWide(), bitmap.pixelsHigh()));
}

} // namespace

void colorReflectedPixels(Bitmap& bitmap, const ImageGeometry& geometry, const Rect& region,
                          int rgbCombo, const RegionSelection& selection, RevealColour colour,
                          int threadCount)
{
    if (!detail::readableLayout(bitmap))
        return;
    const RegionWalk walk = walkOf(bitmap, geometry, region);
    if (walk.empty())
        return;
    const int threads = threadsFor(threadCount, walk.pixelCount(), bitmap.pixelsHigh());
    detail::withLayout(bitmap.bitmapData(), bitmap, rgbCombo, [&](const auto& layout) {
        paintInBatches(layout, walk, bitmap.pixelsHigh(), selection, colour, threads,
                       [](std::int64_t, std::int64_t) {});
    });
}

std::optional<Bitmap> reflectWhitePixels(const Bitmap& displayedBitmap,
                                         const ImageGeometry& geometry, const Rect& region,
                                         int rgbCombo, const RegionSelection& selection,
                                         RevealColour colour, int threadCount)
{
    const BitmapGeometry& layout = displayedBitmap.geometry();
    std::optional<Bitmap> copy =
        Bitmap::create(layout.pixelsWide, layout.pixelsHigh, layout.samplesPerPixel,
                       layout.hasAlpha, layout.isPlanar);
    if (!copy || copy->geometry() != layout || !detail::readableLayout(displayedBitmap)) {
        copy = displayedBitmap.copy();
        if (copy)
            colorReflectedPixels(*copy, geometry, region, rgbCombo, selection, colour, threadCount);
        return copy;
    }

    // The copy is made by the painting threads, a band of rows at a time, so that its pages are
    // first touched in parallel and each band is painted while it is still in the cache.
    adviseHugePages(copy->bitmapData(), copy->byteCount());
    const RegionWalk walk = walkOf(*copy, geometry, region);
    const int threads = threadsFor(threadCount, std::int64_t{layout.pixelsWide} * layout.pixelsHigh,
                                   layout.pixelsHigh);
    const std::int64_t bytesPerRow = layout.bytesPerRow;
    auto copyRows = [&](std::int64_t begin, std::int64_t end) {
        for (int p = 0; p < layout.numberOfPlanes; ++p)
            std::memcpy(copy->plane(p) + begin * bytesPerRow,
                        displayedBitmap.plane(p) + begin * bytesPerRow,
                        static_cast<std::size_t>((end - begin) * bytesPerRow));
    };
    detail::withLayout(copy->bitmapData(), *copy, rgbCombo, [&](const auto& pixels) {
        paintInBatches(pixels, walk, layout.pixelsHigh, selection, colour, threads, copyRows);
    });
    return copy;
}

} // namespace nimbra
