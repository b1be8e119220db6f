/*
 * Works out how many bytes a read may use and turns away an image that would need more, before
 * pixel memory is asked for. A reader adds up its needs with checkedProduct() and checkedSum(),
 * which turn overflow into -1, and hands the result to checkReadLimits(). That compares it with
 * readByteBudget(), which takes the caller's limit or asks Linux for the memory free at that
 * moment.
 */
#include "image/read_budget.h"

#include "app/localization.h"

#include <QFile>
#include <limits>
#include <unistd.h>

namespace nimbra {

namespace {

constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();

// A field of /proc/meminfo in bytes, or -1 when it is missing.
std::int64_t memInfoField(const QByteArray& meminfo, const QByteArray& key)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        if (!line.startsWith(key))
            continue;
        // After the key, a line such as "MemAvailable: 2048 kB" leaves "2048 kB", whose first part
        // times 1024 gives 2097152 bytes.
        const QList<QByteArray> parts = line.mid(key.size()).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        if (ok && kb >= 0 && kb < unlimited / 1024)
            return kb * 1024;
    }
    return -1;
}

QString megabytes(std::int64_t bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

std::int64_t availableMemoryBytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray meminfo = file.readAll();
        const std::int64_t available = memInfoField(meminfo, "MemAvailable:");
        const std::int64_t swap = memInfoField(meminfo, "SwapFree:");
        if (available >= 0)
            return available + std::max<std::int64_t>(swap, 0);
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Testing by division keeps the product from overflowing; sysconf() gives -1 for a value it
    // cannot supply.
    if (pages > 0 && pageSize > 0 && pages < unlimited / pageSize)
        return std::int64_t{pages} * pageSize;
    return unlimited;
}

std::int64_t checkedProduct(std::initializer_list<std::int64_t> factors)
{
    std::int64_t product = 1;
    for (const std::int64_t f : factors) {
        // Dividing first finds an overflow without causing it, as signed overflow is undefined.
        // Zero skips the division, which would be undefined too.
        if (f < 0 || (f != 0 && product > unlimited / f))
            return -1;
        product *= f;
    }
    return product;
}

std::int64_t checkedSum(std::initializer_list<std::int64_t> terms)
{
    std::int64_t sum = 0;
    for (const std::int64_t t : terms) {
        // The sign is tested first because unlimited - t overflows for a negative t. A -1 from
        // checkedProduct() is passed on this way.
        if (t < 0 || sum > unlimited - t)
            return -1;
        sum += t;
    }
    return sum;
}

std::int64_t readByteBudget(const ReadLimits& limits)
{
    return limits.maximumBytes > 0 ? limits.maximumBytes : availableMemoryBytes();
}

QString checkReadLimits(std::int64_t pixelsWide, std::int64_t pixelsHigh, std::int64_t bytesNeeded,
                        const ReadLimits& limits)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        return localized("The image has no pixels.");
    // Bitmaps count their rows and columns in int.
    const bool beyondInt = pixelsWide > std::numeric_limits<int>::max() ||
                           pixelsHigh > std::numeric_limits<int>::max();
    if (beyondInt)
        return localized("The image has %1 x %2 pixels, more than can be handled.")
            .arg(pixelsWide)
            .arg(pixelsHigh);
    // Both sides fit in int here, so the product stays below 2^62.
    const std::int64_t pixels = pixelsWide * pixelsHigh;
    if (limits.maximumPixels > 0 && pixels > limits.maximumPixels)
        return localized("The image has %1 x %2 pixels, more than the limit of %3 pixels.")
            .arg(pixelsWide)
            .arg(pixelsHigh)
            .arg(limits.maximumPixels);
    const std::int64_t budget = readByteBudget(limits);
    if (bytesNeeded < 0 || bytesNeeded > budget)
        return localized("Reading the image would need %1 MB of memory, more than the %2 MB "
                         "available.")
            .arg(bytesNeeded < 0 ? QStringLiteral(">8000000000000") : megabytes(bytesNeeded))
            .arg(megabytes(budget));
    return {};
}

} // namespace nimbra
