#pragma once

#include "image/geometry.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace nimbra {

// One channel of an image at the depth the file gave it: 8 or 16 unsigned bits per sample, rows
// top first without padding. It owns its samples; copies are explicit.
class ChannelPlane
{
public:
    // A zero-filled plane; nullopt when the size is not positive, the depth is neither 8 nor 16,
    // or the memory cannot be had.
    static std::optional<ChannelPlane> create(int pixelsWide, int pixelsHigh, int bitsPerSample);

    ChannelPlane(ChannelPlane&&) noexcept = default;
    ChannelPlane& operator=(ChannelPlane&&) noexcept = default;
    ChannelPlane(const ChannelPlane&) = delete;
    ChannelPlane& operator=(const ChannelPlane&) = delete;

    // An independent plane with the same samples; nullopt when the memory cannot be had.
    std::optional<ChannelPlane> copy() const;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    int bitsPerSample() const { return bits_; }
    std::int64_t sampleCount() const { return std::int64_t{width_} * height_; }

    // The samples, only for the plane's own depth; null for the other one.
    std::uint8_t* samples8() { return narrow_.get(); }
    const std::uint8_t* samples8() const { return narrow_.get(); }
    std::uint16_t* samples16() { return wide_.get(); }
    const std::uint16_t* samples16() const { return wide_.get(); }

    std::uint16_t sampleAt(std::int64_t index) const
    {
        return narrow_ ? narrow_[index] : wide_[index];
    }
    // The largest sample; 0 for a black plane.
    std::uint16_t largestSample() const;
    // Keeps the larger of the two samples at every index; false when the planes differ in size or
    // depth.
    bool keepMaximumWith(const ChannelPlane& other);

    // The size in points, which carries the file's resolution (points = pixels x 72 / dpi).
    Size sizeInPoints;
    // Which channel of its file this is ("red", "channel 2"); empty for a greyscale image.
    QString channelName;

private:
    ChannelPlane(int width, int height, int bits);

    int width_ = 0;
    int height_ = 0;
    int bits_ = 8;
    // One of the two holds the samples, by the depth.
    std::unique_ptr<std::uint8_t[]> narrow_;
    std::unique_ptr<std::uint16_t[]> wide_;
};

} // namespace nimbra
