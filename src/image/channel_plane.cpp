/*
 * Stores one channel's samples in one of two buffers, narrow_ for 8 bits or wide_ for 16, and the
 * other methods tell the depth by which of them is set. Planes are built through create, which
 * refuses empty sizes and other depths, so the later loops can count on at least one sample.
 */
#include "image/channel_plane.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace nimbra {

ChannelPlane::ChannelPlane(int width, int height, int bits)
    : width_(width), height_(height), bits_(bits)
{}

std::optional<ChannelPlane> ChannelPlane::create(int pixelsWide, int pixelsHigh, int bitsPerSample)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0 || (bitsPerSample != 8 && bitsPerSample != 16))
        return std::nullopt;
    const std::uint64_t count = std::uint64_t(pixelsWide) * std::uint64_t(pixelsHigh);
    // Dividing by 4 leaves room for the two bytes of a 16-bit sample when the count is turned into
    // a byte size.
    if (count > std::numeric_limits<std::size_t>::max() / 4)
        return std::nullopt;
    ChannelPlane plane(pixelsWide, pixelsHigh, bitsPerSample);
    // The trailing () zeroes the samples, and nothrow turns a failed allocation into a null
    // buffer, which the check below reports as nullopt.
    if (bitsPerSample == 8)
        plane.narrow_.reset(new (std::nothrow) std::uint8_t[count]());
    else
        plane.wide_.reset(new (std::nothrow) std::uint16_t[count]());
    if (!plane.narrow_ && !plane.wide_)
        return std::nullopt;
    return plane;
}

std::optional<ChannelPlane> ChannelPlane::copy() const
{
    std::optional<ChannelPlane> out = create(width_, height_, bits_);
    if (!out)
        return std::nullopt;
    const auto n = static_cast<std::size_t>(sampleCount());
    if (narrow_)
        std::memcpy(out->narrow_.get(), narrow_.get(), n);
    else
        std::memcpy(out->wide_.get(), wide_.get(), n * sizeof(std::uint16_t));
    // create sets just the size and depth, so the resolution and name have to be carried over by
    // hand.
    out->sizeInPoints = sizeInPoints;
    out->channelName = channelName;
    return out;
}

std::uint16_t ChannelPlane::largestSample() const
{
    const std::int64_t n = sampleCount();
    if (narrow_)
        return *std::max_element(narrow_.get(), narrow_.get() + n);
    return *std::max_element(wide_.get(), wide_.get() + n);
}

namespace {

template <typename T> void keepMaximum(T* a, const T* b, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i)
        a[i] = std::max(a[i], b[i]);
}

} // namespace

bool ChannelPlane::keepMaximumWith(const ChannelPlane& other)
{
    // The depth must match as well, since the branch below looks at this plane's buffer alone and
    // expects the other plane to have the same one. On a mismatch nothing is changed.
    if (other.width_ != width_ || other.height_ != height_ || other.bits_ != bits_)
        return false;
    if (narrow_)
        keepMaximum(narrow_.get(), other.narrow_.get(), sampleCount());
    else
        keepMaximum(wide_.get(), other.wide_.get(), sampleCount());
    return true;
}

} // namespace nimbra
