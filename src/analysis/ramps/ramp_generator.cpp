// Draws the colour ramps shown beside the scatter gram, one PNG per name given, into a folder.
// A name reads: start colour, end colour, v (vertical, 16 x 256, start at the bottom) or h
// (horizontal, 256 x 16, start at the left), then "-grad". Colours: r red, g green, y yellow,
// m magenta, c cyan; b is blue, except as the start of a ramp to a single channel (r, g, b),
// which starts at black. Each step t of 256 mixes the two colours as t / 255, so a ramp shows the
// scatter-gram bins along its edge exactly.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <optional>

namespace {

std::optional<QColor> colourOf(QChar letter, bool blackForB)
{
    switch (letter.toLatin1()) {
    case 'r':
        return QColor(255, 0, 0);
    case 'g':
        return QColor(0, 255, 0);
    case 'b':
        return blackForB ? QColor(0, 0, 0) : QColor(0, 0, 255);
    case 'y':
        return QColor(255, 255, 0);
    case 'm':
        return QColor(255, 0, 255);
    case 'c':
        return QColor(0, 255, 255);
    default:
        return std::nullopt;
    }
}

int mix(int from, int to, int t)
{
    return from + (to - from) * t / 255;
}

bool drawRamp(const QString& name, const QDir& folder)
{
    if (name.size() != 8 || !name.endsWith(QStringLiteral("-grad")))
        return false;
    const QChar endLetter = name[1];
    const bool toSingleChannel = endLetter == 'r' || endLetter == 'g' || endLetter == 'b';
    const std::optional<QColor> start = colourOf(name[0], toSingleChannel);
    const std::optional<QColor> end = colourOf(endLetter, false);
    const bool vertical = name[2] == 'v';
    if (!start || !end || (!vertical && name[2] != 'h'))
        return false;

    QImage image(vertical ? 16 : 256, vertical ? 256 : 16, QImage::Format_RGB888);
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const int t = vertical ? 255 - row : column;
            image.setPixelColor(column, row,
                                QColor(mix(start->red(), end->red(), t),
                                       mix(start->green(), end->green(), t),
                                       mix(start->blue(), end->blue(), t)));
        }
    }
    return image.save(folder.filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s folder name...\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (!drawRamp(name, folder)) {
            std::fprintf(stderr, "cannot draw the ramp %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
