#pragma once

#include <QColor>
#include <QPushButton>

#include <optional>

namespace nimbra {

// A button showing a colour; a click opens the colour dialog and, when the user picks a colour,
// sends colorChosen(). It may show no colour at all.
class ColorWell : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorWell(QWidget* parent = nullptr);

    const std::optional<QColor>& color() const { return color_; }
    void setColor(std::optional<QColor> color);

Q_SIGNALS:
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void chooseColor();
    std::optional<QColor> color_;
};

} // namespace nimbra
