// Writes a synthetic two-colour fluorescence image as an 8-bit RGB TIFF: cells whose red cytoplasm
// surrounds a green nucleus, green vesicles scattered over both, on a dim noisy background. The
// output depends only on the arguments, so the committed sample can be made again byte for byte:
//
//   nimbra_make_sample cells.tif                     the 1024 x 768 sample, deflate-compressed
//   nimbra_make_sample big.tif 6000 4000 --uncompressed
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// SplitMix64: small, fast and the same on every platform.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // Only the state is stored; the value handed out is a mix of it. The steps rely on
        // unsigned 64-bit arithmetic wrapping round.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform(double low, double high)
    {
        // The shift keeps the top 53 bits, which a double holds exactly, and the factor 2^-53
        // turns them into a fraction from 0 up to but not including 1.
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state_;
};

struct Picture
{
    int width;
    int height;
    // Both planes hold pixel (x, y) at y * width + x and start at zero. Being floats, they let
    // overlapping cells and spots add up beyond 255; toByte cuts the sum only when the file is
    // written.
    std::vector<float> red;
    std::vector<float> green;

    Picture(int w, int h) : width(w), height(h), red(std::size_t(w) * h), green(std::size_t(w) * h)
    {}
};

// An ellipse centred at (cx, cy) with radii a and b, turned by angle.
struct Ellipse
{
    double cx, cy, a, b, angle;

    // Below 1 inside, 1 on the outline.
    double distance(double x, double y) const
    {
        // Moves the point to the ellipse's own axes, then scales each by its radius, so neither
        // radius may be zero. With a = 40, a point 20 along that axis gives u = 0.5, v = 0 and a
        // distance of 0.5.
        const double dx = x - cx;
        const double dy = y - cy;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double u = (dx * c + dy * s) / a;
        const double v = (-dx * s + dy * c) / b;
        return std::sqrt(u * u + v * v);
    }
};

// 1 well inside, falling to 0 over the last tenth of the radius.
double softEdge(double distance)
{
    // Distance 0.9 gives 1, 0.95 gives 0.5, and 1 or more gives 0.
    return std::clamp((1.0 - distance) / 0.1, 0.0, 1.0);
}

// Adds to the picture instead of overwriting it, so cells may overlap. Adding, dropping or moving
// a draw from random changes the rest of this cell and whatever is painted after it.
void paintCell(Picture& p, Random& random)
{
    const double radius = random.uniform(28, 55);
    // A braced list evaluates its values from left to right, so the draws keep a fixed order,
    // which function arguments would not guarantee. The second radius is at most 0.95 of the
    // first, so radius is the cell's farthest reach at any angle.
    const Ellipse cell{random.uniform(0, p.width), random.uniform(0, p.height), radius,
                       radius * random.uniform(0.6, 0.95), random.uniform(0, std::numbers::pi)};
    const Ellipse nucleus{cell.cx + random.uniform(-0.2, 0.2) * radius,
                          cell.cy + random.uniform(-0.2, 0.2) * radius,
                          radius * random.uniform(0.3, 0.42), radius * random.uniform(0.25, 0.35),
                          random.uniform(0, std::numbers::pi)};
    const double cytoplasm = random.uniform(130, 210);
    const double nucleusGreen = random.uniform(120, 180);
    // Slow ripples so that the cytoplasm is not flat.
    const double fx = random.uniform(0.05, 0.15);
    const double fy = random.uniform(0.05, 0.15);
    const double phase = random.uniform(0, 2 * std::numbers::pi);

    // The box holds the whole ellipse however it is turned, with 2 pixels to spare for truncation.
    // It is cut to the picture because a cell centred near an edge hangs over it.
    const int x0 = std::max(0, static_cast<int>(cell.cx - radius - 2));
    const int x1 = std::min(p.width - 1, static_cast<int>(cell.cx + radius + 2));
    const int y0 = std::max(0, static_cast<int>(cell.cy - radius - 2));
    const int y1 = std::min(p.height - 1, static_cast<int>(cell.cy + radius + 2));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double inCell = softEdge(cell.distance(x, y));
            if (inCell <= 0)
                continue;
            const double inNucleus = softEdge(nucleus.distance(x, y));
            const double ripple = 0.8 + 0.2 * std::sin(fx * x + fy * y + phase);
            const std::size_t i = std::size_t(y) * p.width + x;
            // Red fades out as the nucleus fades in: at inNucleus 0.5 the red is halved and the
            // green is at half its strength.
            p.red[i] += static_cast<float>(cytoplasm * ripple * inCell * (1.0 - inNucleus));
            p.green[i] += static_cast<float>(nucleusGreen * inNucleus);
        }
    }

    // Vesicles: bright green spots anywhere in the cell, over red and over the nucleus alike.
    const int vesicles = 6 + static_cast<int>(random.next() % 10);
    for (int v = 0; v < vesicles; ++v) {
        // Measured by the shorter radius, so the centre of a spot lies inside the cell in every
        // direction.
        const double r = random.uniform(0, 0.85) * cell.b;
        const double t = random.uniform(0, 2 * std::numbers::pi);
        const double vx = cell.cx + r * std::cos(t);
        const double vy = cell.cy + r * std::sin(t);
        const double sigma = random.uniform(2.0, 4.5) * radius / 40;
        const double peak = random.uniform(150, 240);
        // Three sigmas out a spot is down to exp(-4.5), about 1.1% of its peak, so little is lost
        // by stopping there.
        const int reach = static_cast<int>(3 * sigma) + 1;
        for (int y = std::max(0, int(vy) - reach); y <= std::min(p.height - 1, int(vy) + reach);
             ++y)
            for (int x = std::max(0, int(vx) - reach); x <= std::min(p.width - 1, int(vx) + reach);
                 ++x) {
                const double d2 = (x - vx) * (x - vx) + (y - vy) * (y - vy);
                p.green[std::size_t(y) * p.width + x] +=
                    static_cast<float>(peak * std::exp(-d2 / (2 * sigma * sigma)));
            }
    }
}

// A dim background that varies slowly, plus sparse grain, so the file compresses well.
void addBackground(Picture& p, Random& random)
{
    constexpr int cell = 64;
    // The last pixel also needs the nodes to its right and below it, hence the extra ones: width
    // 1024 gives 18 nodes, and pixel 1023 reads nodes 15 and 16.
    const int gw = p.width / cell + 2;
    const int gh = p.height / cell + 2;
    std::vector<double> redField(std::size_t(gw) * gh);
    std::vector<double> greenField(redField.size());
    for (std::size_t i = 0; i < redField.size(); ++i) {
        redField[i] = random.uniform(3, 9);
        greenField[i] = random.uniform(2, 7);
    }
    // Blends the four nodes round a pixel, so neighbouring squares meet without a seam. At x = 96,
    // fx is 1.5, which takes half of node 1 and half of node 2.
    const auto sample = [&](const std::vector<double>& field, int x, int y) {
        const double fx = double(x) / cell;
        const double fy = double(y) / cell;
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const double tx = fx - ix;
        const double ty = fy - iy;
        const auto at = [&](int gx, int gy) { return field[std::size_t(gy) * gw + gx]; };
        return (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
               (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
    };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = std::size_t(y) * p.width + x;
            // One draw serves both channels: bits 0 to 2 decide the red grain and bits 3 to 5 the
            // green, each adding 1 level to about one pixel in eight.
            const std::uint64_t grain = random.next();
            p.red[i] += static_cast<float>(sample(redField, x, y) + ((grain & 7) == 0));
            p.green[i] += static_cast<float>(sample(greenField, x, y) + (((grain >> 3) & 7) == 0));
        }
}

std::uint8_t toByte(float v)
{
    // Clamps before the cast, in which 256 would wrap to 0. The bounds are long because std::clamp
    // needs one type throughout and lround returns long.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

bool writeTiff(const Picture& p, const char* path, bool compressed)
{
    TIFF* tif = TIFFOpen(path, "w");
    if (!tif)
        return false;
    // Aims at strips of up to 65536 bytes before compression: width 1024 gives 21 rows, width 6000
    // gives 3. Beyond width 21845 the division gives 0, hence the minimum of 1.
    const int rowsPerStrip = std::max(1, 65536 / (3 * p.width));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(p.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(p.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(rowsPerStrip));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (compressed) {
        // Compression is set first because libtiff knows the predictor and quality tags only once
        // the codec that owns them is chosen.
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 9);
    } else {
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    }
    std::vector<std::uint8_t> row(std::size_t(p.width) * 3);
    bool ok = true;
    for (int y = 0; y < p.height && ok; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = std::size_t(y) * p.width + x;
            row[3 * x] = toByte(p.red[i]);
            row[3 * x + 1] = toByte(p.green[i]);
            row[3 * x + 2] = 0;
        }
        ok = TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.tif [WIDTH HEIGHT] [--uncompressed]\n", argv[0]);
        return 2;
    }
    int width = 1024;
    int height = 768;
    bool compressed = true;
    std::vector<std::string> sizes;
    // Anything here that is not the option counts as a size, so the option may stand before,
    // between or after the two numbers.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--uncompressed") == 0)
            compressed = false;
        else
            sizes.emplace_back(argv[i]);
    }
    if (sizes.size() == 2) {
        width = std::atoi(sizes[0].c_str());
        height = std::atoi(sizes[1].c_str());
    }
    if (width <= 0 || height <= 0 || sizes.size() == 1 || sizes.size() > 2) {
        std::fprintf(stderr, "%s: the size must be two positive numbers\n", argv[0]);
        return 2;
    }
    // This one generator runs through all cells and then the background, so the order of these
    // calls is part of the picture.
    Random random(20240611);
    Picture picture(width, height);
    // Keeps 30 cells per 1024 x 768 pixels: 6000 x 4000 gives 915. Starting with 30.0 makes the
    // product a double, so large sizes do not overflow int.
    const int cells = std::max(1, static_cast<int>(30.0 * width * height / (1024.0 * 768)));
    for (int c = 0; c < cells; ++c)
        paintCell(picture, random);
    addBackground(picture, random);
    if (!writeTiff(picture, argv[1], compressed)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
