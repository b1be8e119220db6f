#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nimbra::test {

// A TIFF image to write with libtiff, in any layout the readers must handle.
struct TiffFixture
{
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint16_t samplesPerPixel = 3;
    std::uint16_t bitsPerSample = 8;
    std::uint16_t photometric = 2; // RGB
    bool planar = false;
    std::uint16_t sampleFormat = 1; // unsigned integer
    std::uint16_t compression = 1;  // none
    std::vector<std::uint16_t> extraSamples;
    std::uint32_t rowsPerStrip = 2;
    std::uint32_t tileSize = 0; // tiles of tileSize x tileSize instead of strips
    bool bigEndian = false;
    std::optional<float> xResolution;
    std::optional<float> yResolution;
    std::optional<std::uint16_t> resolutionUnit;
    std::vector<std::uint16_t> colormap; // red, then green, then blue entries
    // The samples as libtiff decodes them: whole rows of packed samples in native byte order,
    // plane after plane when planar.
    std::vector<std::uint8_t> data;
};

// The file's bytes; a second image of 1 x 1 pixels follows when secondPage is set.
QByteArray writeTiff(const TiffFixture& fixture, bool secondPage = false);

// Writes the bytes to a file; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

// Native-order bytes of 16-bit, 32-bit or floating-point samples.
template <typename T> std::vector<std::uint8_t> bytesOf(const std::vector<T>& samples)
{
    std::vector<std::uint8_t> out(samples.size() * sizeof(T));
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (std::size_t b = 0; b < sizeof(T); ++b)
            out[i * sizeof(T) + b] = reinterpret_cast<const std::uint8_t*>(&samples[i])[b];
    return out;
}

} // namespace nimbra::test
