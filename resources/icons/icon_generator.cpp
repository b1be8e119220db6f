// Writes the application icon as SVG and as PNGs of the given sizes, from one drawing, so the
// scalable and the rendered icons cannot drift apart. Built and run at build time.
//   nimbra_icon_generator OUTPUT_DIR NAME SIZE...
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// All lengths are in units of a 256 by 256 canvas.
constexpr double canvas = 256;

// Centre and radius in canvas units, with y growing downwards as in both SVG and QPainter.
struct Disc
{
    double cx = 0;
    double cy = 0;
    double r = 0;
};

// The single source of both outputs: svg and render read their shapes and colours from here, so a
// change to a value reaches both. The discs' centres are 60 apart with radii of 58, so they
// overlap from x = 100 to x = 156.
struct Drawing
{
    double tileInset = 8;
    double tileRadius = 44;
    QColor tile{0x0f, 0x17, 0x24};
    Disc red{98, 98, 58};
    Disc green{158, 98, 58};
    QColor redColour{0xff, 0x2e, 0x3c};
    QColor greenColour{0x2e, 0xe0, 0x52};
    QColor overlapColour{0xff, 0xe4, 0x2e};
    // The scatter-plot motif below the discs: an axis corner and points along the diagonal.
    std::array<QPointF, 3> axes{{{44, 170}, {44, 222}, {212, 222}}};
    double axisWidth = 7;
    QColor axisColour{0xc8, 0xd2, 0xe0};
    std::array<QPointF, 7> points{
        {{70, 210}, {92, 203}, {110, 199}, {130, 191}, {150, 188}, {170, 181}, {192, 176}}};
    double pointRadius = 6.5;
};

// QString::number ignores the locale, so the decimal sign is a point, as SVG requires. Whole
// values come out without one: 240, but 6.5.
QString number(double v)
{
    return QString::number(v, 'g', 6);
}

QString svgCircle(const Disc& d, const QString& attributes,
                  const QString& indent = QStringLiteral("  "))
{
    // All values go into one arg call, which substitutes them in a single pass, so a percent sign
    // inside an attribute is not taken for a placeholder.
    return QStringLiteral("%1<circle cx=\"%2\" cy=\"%3\" r=\"%4\"%5/>\n")
        .arg(indent, number(d.cx), number(d.cy), number(d.r),
             attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes);
}

QString fill(const QColor& c)
{
    return QStringLiteral("fill=\"%1\"").arg(c.name());
}

QString svg(const Drawing& d)
{
    // The inset is taken off both sides: 256 - 2 * 8 = 240.
    const double tileSize = canvas - 2 * d.tileInset;
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                               "height=\"256\" viewBox=\"0 0 256 256\">\n"
                               "  <title>Tandrel Nimbra</title>\n");
    s += QStringLiteral("  <defs>\n    <clipPath id=\"red-disc\">\n") +
         svgCircle(d.red, QString(), QStringLiteral("      ")) +
         QStringLiteral("    </clipPath>\n  </defs>\n");
    s += QStringLiteral("  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" %4/>\n")
             .arg(number(d.tileInset), number(tileSize), number(d.tileRadius), fill(d.tile));
    // Later shapes cover earlier ones. The green disc hides part of the red one, then the same
    // green disc is drawn again in the overlap colour, clipped to the red disc, so that only the
    // shared lens changes colour.
    s += svgCircle(d.red, fill(d.redColour));
    s += svgCircle(d.green, fill(d.greenColour));
    s +=
        svgCircle(d.green, fill(d.overlapColour) + QStringLiteral(" clip-path=\"url(#red-disc)\""));
    s +=
        QStringLiteral("  <path d=\"M%1 %2 L%3 %4 L%5 %6\" fill=\"none\" stroke=\"%7\" "
                       "stroke-width=\"%8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n")
            .arg(number(d.axes[0].x()), number(d.axes[0].y()), number(d.axes[1].x()),
                 number(d.axes[1].y()), number(d.axes[2].x()), number(d.axes[2].y()),
                 d.axisColour.name(), number(d.axisWidth));
    for (const QPointF& p : d.points)
        s += svgCircle(Disc{p.x(), p.y(), d.pointRadius}, fill(d.overlapColour));
    s += QStringLiteral("</svg>\n");
    return s;
}

QPainterPath discPath(const Disc& d)
{
    QPainterPath path;
    path.addEllipse(QPointF(d.cx, d.cy), d.r, d.r);
    return path;
}

QImage render(const Drawing& d, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on, drawing uses canvas units. For a size of 48 the factor is 48 / 256 = 0.1875;
    // canvas is a double, so the division keeps its fraction.
    p.scale(size / canvas, size / canvas);
    // Without this the default pen would outline every filled shape.
    p.setPen(Qt::NoPen);

    const double tileSize = canvas - 2 * d.tileInset;
    p.setBrush(d.tile);
    p.drawRoundedRect(QRectF(d.tileInset, d.tileInset, tileSize, tileSize), d.tileRadius,
                      d.tileRadius);
    p.setBrush(d.redColour);
    p.drawPath(discPath(d.red));
    p.setBrush(d.greenColour);
    p.drawPath(discPath(d.green));
    p.setBrush(d.overlapColour);
    // The intersection of the two paths covers the same lens that the SVG gets by clipping, and it
    // too must follow both discs.
    p.drawPath(discPath(d.green).intersected(discPath(d.red)));

    QPen axisPen(d.axisColour, d.axisWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(axisPen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(d.axes.data(), static_cast<int>(d.axes.size()));
    // The axis pen has to be dropped again, or the points would get a thick outline in its colour.
    p.setPen(Qt::NoPen);
    p.setBrush(d.overlapColour);
    for (const QPointF& point : d.points)
        p.drawEllipse(point, d.pointRadius, d.pointRadius);
    // The painter must let go of the image before it is returned.
    p.end();
    return image;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QFile buffers its writes, so the flush brings an error such as a full disk to light here,
    // while it can still be reported.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    // Sizes are optional: with only a folder and a name, just the SVG is written.
    if (argc < 3) {
        std::fputs("usage: nimbra_icon_generator OUTPUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const Drawing drawing;
    if (!writeFile(out.filePath(name + QStringLiteral(".svg")), svg(drawing).toUtf8())) {
        std::fprintf(stderr, "cannot write the SVG icon into %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text that does not start with a number, which the range test then
        // rejects. Files written for earlier sizes stay in place.
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "bad icon size %s\n", argv[i]);
            return 2;
        }
        // The name "icon" and size 48 give icon-48.png.
        const QString path = out.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size));
        if (!render(drawing, size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
