#include "common/Contrast.h"

#include <cmath>

namespace Contrast {

static double channel(double v)
{
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double Ratio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor Readable(const QColor &c, const QColor &background, double ratio)
{
    if (Ratio(c, background) >= ratio)
        return c;
    const QColor white(255, 255, 255), black(0, 0, 0);
    const QColor target = Ratio(white, background) >= Ratio(black, background) ? white : black;
    const QColor from = c.toRgb();
    // Blending keeps the colour's hue where it can: maroon becomes a light rose on a dark page.
    for (int step = 1; step < 20; ++step) {
        const double t = step / 20.0;
        // Whole 8-bit channels, as the colour will be written ("#rrggbb") and drawn.
        auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
        const QColor mixed(mix(from.red(), target.red()), mix(from.green(), target.green()), mix(from.blue(), target.blue()));
        if (Ratio(mixed, background) >= ratio)
            return mixed;
    }
    return target;
}

} // namespace Contrast
