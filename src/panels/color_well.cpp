/*
 * Paints an optional colour as a swatch over an ordinary button and lets a click replace it. The
 * dialog and outside callers both go through setColor, which repaints; only a pick in the dialog
 * emits colorChosen, so setting a colour from code does not echo back.
 */
#include "panels/color_well.h"

#include "app/localization.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace nimbra {

ColorWell::ColorWell(QWidget* parent)
    : QPushButton(parent)
{
    setMinimumSize(56, 28);
    connect(this, &QPushButton::clicked, this, &ColorWell::chooseColor);
}

void ColorWell::setColor(std::optional<QColor> color)
{
    color_ = std::move(color);
    setToolTip(color_ ? color_->name(QColor::HexRgb) : localized("No colour"));
    update();
}

void ColorWell::chooseColor()
{
    auto* dialog = new QColorDialog(color_.value_or(Qt::white), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        // The colour is stored before the signal, because listeners read it back through color().
        setColor(chosen);
        Q_EMIT colorChosen();
    });
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // At the minimum size of 56 by 28 this leaves a swatch of 40 by 14.
    const QRect swatch = rect().adjusted(8, 7, -8, -7);
    if (color_) {
        painter.fillRect(swatch, *color_);
    } else {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(swatch.bottomLeft(), swatch.topRight());
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Dark));
    painter.drawRect(swatch);
}

} // namespace nimbra
