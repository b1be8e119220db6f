/*
 * Computes scatter-grams, region counts and white-pixel images the slow, direct way, visiting the
 * image one point at a time. Each point is read as a packed RGB value, split into X and Y by the
 * pair number, and then added to the counts and sums or tested for membership of a region. Regions
 * are chosen either by a mask over the scatter-gram bins or, without a mask, by a single colour
 * taken from where the mouse was released. Points have their origin at the bottom left, while
 * bitmap rows are stored from the top, so the row is flipped on each access.
 */
#include "reference_walk.h"

namespace nimbra::reference {

namespace {

// Holds either the two channel values of a pixel or, from binBytesOf, two byte offsets within a
// bin.
struct XY
{
    int x;
    int y;
};

// X and Y by the pair: 0 G/R, 1 B/R, 2 R/G, 3 B/G, 4 R/B, 5 G/B; anything else as 0.
XY pairOf(std::uint32_t v, int rgbCombo)
{
    const int R = static_cast<int>((v >> 16) & 255);
    const int G = static_cast<int>((v >> 8) & 255);
    const int B = static_cast<int>(v & 255);
    switch (rgbCombo) {
    case 1:
        return {B, R};
    case 2:
        return {R, G};
    case 3:
        return {B, G};
    case 4:
        return {R, B};
    case 5:
        return {G, B};
    default:
        return {G, R};
    }
}

// Byte of each channel within a scatter-gram bin: X channel, then Y channel.
XY binBytesOf(int rgbCombo)
{
    // Bins are stored as red, green, blue, so pair 1 with blue on X and red on Y gives offsets 2
    // and 0. These cases have to stay in step with pairOf, or values would be drawn in the wrong
    // colour.
    switch (rgbCombo) {
    case 1:
        return {2, 0};
    case 2:
        return {0, 1};
    case 3:
        return {2, 1};
    case 4:
        return {0, 2};
    case 5:
        return {1, 2};
    default:
        return {1, 0};
    }
}

// Adds the pixel to the total and to at most one class. The conditions exclude one another, and
// black and white meet none of them: (9, 0, 0) is red, (9, 1, 0) is yellow, and (9, 1, 1) raises
// just the total.
void countColourClasses(std::uint32_t v, ColourClassCounts& c)
{
    const int redMinimumLevel = 0;
    const int greenMinimumLevel = 0;
    const int blueMinimumLevel = 0;
    const int R = static_cast<int>((v >> 16) & 255);
    const int G = static_cast<int>((v >> 8) & 255);
    const int B = static_cast<int>(v & 255);
    c.totalPixelCount += 1;
    if (R > redMinimumLevel && G == 0 && B == 0)
        c.redPixelCount += 1;
    if (R == 0 && G > greenMinimumLevel && B == 0)
        c.greenPixelCount += 1;
    if (R == 0 && G == 0 && B > blueMinimumLevel)
        c.bluePixelCount += 1;
    if (R > redMinimumLevel && G > greenMinimumLevel && B == 0)
        c.yellowPixelCount += 1;
    if (R > redMinimumLevel && G == 0 && B > blueMinimumLevel)
        c.magentaPixelCount += 1;
    if (R == 0 && G > greenMinimumLevel && B > blueMinimumLevel)
        c.cyanPixelCount += 1;
}

void drawPixelInScatterGram(std::uint32_t v, int rgbCombo, ScatterGram& s)
{
    countColourClasses(v, s.counts);
    const XY p = pairOf(v, rgbCombo);
    const XY bytes = binBytesOf(rgbCombo);
    // A row of bins is 256 * 3 = 768 bytes and the top row is y = 255. For x = 10, y = 250 the
    // offset is 5 * 768 + 30 = 3870; pair 0 then writes 250 to byte 3870 and 10 to byte 3871.
    // Further pixels of the same bin write the same bytes again, so the picture shows which bins
    // occur, not how often.
    const int offset = (255 - p.y) * 768 + p.x * 3;
    s.scatterGramData[static_cast<std::size_t>(offset + bytes.x)] = static_cast<std::uint8_t>(p.x);
    s.scatterGramData[static_cast<std::size_t>(offset + bytes.y)] = static_cast<std::uint8_t>(p.y);
}

void calculateCoefficients(std::uint32_t v, int rgbCombo, CoefficientSums& s)
{
    const XY p = pairOf(v, rgbCombo);
    // A pixel dark in both channels is left out of the count as well as the sums, so black
    // background does not affect the means. One lit channel is enough: x = 10, y = 0 adds 1 to the
    // count, 10 to the X sum and 100 to the X squares.
    if (p.x > 0 || p.y > 0) {
        s.sumPixelsXYAxis += p.x * p.y;
        s.sumPixelsXAxis += p.x;
        s.sumPixelsXSquaredAxis += p.x * p.x;
        s.sumPixelsYAxis += p.y;
        s.sumPixelsYSquaredAxis += p.y * p.y;
        s.sumPixelCount += 1;
    }
    // Tests the other channel: x counts as colocalised where y is lit, and y where x is lit.
    if (p.y > 0)
        s.sumColocPixelsXAxis += p.x;
    if (p.x > 0)
        s.sumColocPixelsYAxis += p.y;
}

// Gathers the numerators and denominators of M1 and M2 for a region. A pixel with x = 10, y = 0
// adds 10 to the plain X sum and nothing to the colocalised sums.
void countCoefficientsM1M2(std::uint32_t v, int rgbCombo, RegionSums& s)
{
    const XY p = pairOf(v, rgbCombo);
    if (p.x > 0 && p.y > 0) {
        s.sumROIColocPixelsYAxis += p.y;
        s.sumROIColocPixelsXAxis += p.x;
    }
    if (p.y > 0)
        s.sumROIPixelsYAxis += p.y;
    if (p.x > 0)
        s.sumROIPixelsXAxis += p.x;
}

// Accepts a pixel whose selected channel is lit while both others are exactly 0. Under pair 0 a
// release at (200, 10) selects green, so (0, 50, 0) matches but (0, 50, 1) does not.
bool roiSingleSelectedColorMatched(std::uint32_t v, int rgbCombo, Point mouseUpHere)
{
    const int R = static_cast<int>((v >> 16) & 255);
    const int G = static_cast<int>((v >> 8) & 255);
    const int B = static_cast<int>(v & 255);
    const int channels[3] = {R, G, B};
    // X channel, Y channel by the pair table.
    static const int xChannel[6] = {1, 2, 0, 2, 0, 1};
    static const int yChannel[6] = {0, 0, 1, 1, 2, 2};
    const int pair = rgbCombo >= 0 && rgbCombo <= 5 ? rgbCombo : 0;
    // The diagonal splits the scatter-gram between the axes; a point exactly on it goes to the Y
    // channel.
    const int selected = mouseUpHere.y >= mouseUpHere.x ? yChannel[pair] : xChannel[pair];
    for (int c = 0; c < 3; ++c) {
        if (c == selected ? !(channels[c] > 0) : channels[c] != 0)
            return false;
    }
    return true;
}

// The mask is indexed by the pixel's channel values, not by its place in the image, so pixels with
// the same X and Y values are in or out together.
bool outlineContains(const BinMask& mask, std::uint32_t v, int rgbCombo)
{
    const XY p = pairOf(v, rgbCombo);
    return mask.contains(p.x, p.y);
}

void colorThePixelWhite(const ImageGeometry& g, const BitmapPlanes& planes, Point point)
{
    const std::uint8_t redRevealPixelValue = 255;
    const std::uint8_t greenRevealPixelValue = 255;
    const std::uint8_t blueRevealPixelValue = 255;
    const auto column = static_cast<std::int64_t>(static_cast<int>(point.x));
    // With a height of 100, y = 0 is the last stored row, 99, and y = 99 is row 0.
    const std::int64_t row =
        static_cast<int>(g.imageHeight) - static_cast<int>(point.y) - std::int64_t{1};
    if (g.isPlanar) {
        const std::int64_t index = row * g.bytesPerRow + column;
        planes[0][index] = redRevealPixelValue;
        planes[1][index] = greenRevealPixelValue;
        planes[2][index] = blueRevealPixelValue;
    } else {
        // Meshed pixels are samplesPerPixel bytes apart, but three bytes are written, so a fourth
        // sample keeps its value.
        const std::int64_t index = row * g.bytesPerRow + column * g.samplesPerPixel;
        planes[0][index] = redRevealPixelValue;
        planes[0][index + 1] = greenRevealPixelValue;
        planes[0][index + 2] = blueRevealPixelValue;
    }
}

// Visits the rectangle column by column, from the origin upwards. The bounds are compared as
// floats, so a width of 2.5 gives three columns, and a width or height of 0 or less gives no
// visit.
template <class Visit> void walkRegion(Rect r, Visit visit)
{
    for (int i = 0; static_cast<float>(i) < r.size.width; ++i) {
        const float x = static_cast<float>(i) + r.origin.x;
        for (int j = 0; static_cast<float>(j) < r.size.height; ++j) {
            const float y = static_cast<float>(j) + r.origin.y;
            visit(Point{x, y});
        }
    }
}

} // namespace

// Reads one pixel from either layout and packs it as red, green, blue from high byte to low. The
// point has to lie inside the image, as the index is used just as computed.
std::uint32_t getPixelColorValues(const ImageGeometry& g, const BitmapPlanes& planes, Point point)
{
    const auto column = static_cast<std::int64_t>(static_cast<int>(point.x));
    const std::int64_t row =
        static_cast<int>(g.imageHeight) - static_cast<int>(point.y) - std::int64_t{1};
    std::uint32_t R;
    std::uint32_t G;
    std::uint32_t B;
    if (g.isPlanar) {
        const std::int64_t index = row * g.bytesPerRow + column;
        R = planes[0][index];
        G = planes[1][index];
        B = planes[2][index];
    } else {
        const std::int64_t index = row * g.bytesPerRow + column * g.samplesPerPixel;
        R = planes[0][index];
        G = planes[0][index + 1];
        B = planes[0][index + 2];
    }
    // Each part fits in 8 bits, so the sums never carry into a neighbour: 200, 100, 50 pack to
    // 0xC86432.
    return (R << 16) + (G << 8) + B;
}

// Draws the bins, counts the classes and gathers the coefficient sums in one walk, so the three
// results describe the same pixels.
ScatterGram calculateScatterGram(Bitmap& bitmap, const ImageGeometry& geometry, Rect rect,
                                 int rgbCombo)
{
    ScatterGram s;
    const BitmapPlanes planes = bitmap.getBitmapDataPlanes();
    walkRegion(rect, [&](Point p) {
        const std::uint32_t v = getPixelColorValues(geometry, planes, p);
        drawPixelInScatterGram(v, rgbCombo, s);
        calculateCoefficients(v, rgbCombo, s.sums);
    });
    return s;
}

Region calculateROIPixelCount(Bitmap& bitmap, const ImageGeometry& geometry, Rect rect,
                              int rgbCombo, const BinMask* mask, Point mouseUpHere)
{
    Region region;
    const BitmapPlanes planes = bitmap.getBitmapDataPlanes();
    walkRegion(rect, [&](Point p) {
        const std::uint32_t v = getPixelColorValues(geometry, planes, p);
        // With a mask, mouseUpHere is not used; a null mask switches to the single-colour rule.
        const bool belongs = mask ? outlineContains(*mask, v, rgbCombo)
                                  : roiSingleSelectedColorMatched(v, rgbCombo, mouseUpHere);
        if (belongs) {
            countColourClasses(v, region.counts);
            countCoefficientsM1M2(v, rgbCombo, region.sums);
        }
    });
    return region;
}

// Returns a copy of the image in which the pixels of the region are white and the others are
// unchanged.
Bitmap reflectWhitePixels(const Bitmap& displayed, const ImageGeometry& geometry, Rect rect,
                          int rgbCombo, const BinMask* mask, Point mouseUpHere)
{
    Bitmap original = *displayed.copy();
    Bitmap modified = *displayed.copy();
    const BitmapPlanes displayedPlanes = original.getBitmapDataPlanes();
    const BitmapPlanes modifiedPlanes = modified.getBitmapDataPlanes();
    walkRegion(rect, [&](Point p) {
        bool member;
        // The mask rule reads the copy that is never painted, so whitened pixels cannot change its
        // answers. The single-colour rule reads the copy being painted, where a whitened pixel can
        // no longer match, since its other two channels are 255 and not 0.
        if (mask) {
            member =
                outlineContains(*mask, getPixelColorValues(geometry, displayedPlanes, p), rgbCombo);
        } else {
            member = roiSingleSelectedColorMatched(getPixelColorValues(geometry, modifiedPlanes, p),
                                                   rgbCombo, mouseUpHere);
        }
        if (member)
            colorThePixelWhite(geometry, modifiedPlanes, p);
    });
    return modified;
}

} // namespace nimbra::reference
