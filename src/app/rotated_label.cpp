/*
 * Paints the label's text turned about the widget's centre, and swaps width and height in the size
 * hints for quarter turns.
 */
#include "app/rotated_label.h"

#include <QPainter>

#include <cmath>

namespace nimbra {

void RotatedLabel::rotateByAngle(double degrees)
{
    // Turns add up and fmod keeps the sign, so -270 and another -180 give -90.
    rotation_ = std::fmod(rotation_ + degrees, 360.0);
    updateGeometry();
    update();
}

bool RotatedLabel::isSideways() const
{
    // -270 gives 270 mod 180 = 90, sideways; 45 counts as upright.
    return std::fmod(std::abs(rotation_), 180.0) == 90.0;
}

QSize RotatedLabel::sizeHint() const
{
    const QSize s = QLabel::sizeHint();
    return isSideways() ? s.transposed() : s;
}

QSize RotatedLabel::minimumSizeHint() const
{
    const QSize s = QLabel::minimumSizeHint();
    return isSideways() ? s.transposed() : s;
}

void RotatedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.translate(width() / 2.0, height() / 2.0);
    // On screen QPainter turns clockwise for positive angles, so -90 runs the text upward.
    painter.rotate(rotation_);
    // The box is in turned coordinates: a 20 by 100 widget needs one 100 wide and 20 high.
    const QSize box = isSideways() ? size().transposed() : size();
    const QRect r(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    painter.drawText(r, Qt::AlignCenter, text());
}

} // namespace nimbra
