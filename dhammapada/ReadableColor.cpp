#include "dhammapada/ReadableColor.h"

#include <QWidget>
#include <QtMath>

static double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

static double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ReadableColor(const QColor &designed, const QColor &background)
{
    constexpr double kMinimum = 4.5;
    if (ContrastRatio(designed, background) >= kMinimum)
        return designed;
    const bool darkBackground = luminance(background) < 0.18;
    const QColor hsl = designed.toHsl();
    // Walk the lightness towards white or black; one of the two ends always
    // reaches 4.5:1 against any background.
    for (int step = 1; step <= 100; ++step) {
        const double l = darkBackground ? hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 100.0
                                        : hsl.lightnessF() * (100 - step) / 100.0;
        // Whole 8-bit channels, as the colour will be painted.
        const QColor exact = QColor::fromHslF(hsl.hslHueF() < 0 ? 0 : hsl.hslHueF(), hsl.hslSaturationF(), l);
        const QColor candidate(exact.red(), exact.green(), exact.blue());
        if (ContrastRatio(candidate, background) >= kMinimum)
            return candidate;
    }
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
    // A widget's own style sheet brings back its parent's font: keep the one it has.
    const QFont font = widget->font();
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    widget->setFont(font);
}
