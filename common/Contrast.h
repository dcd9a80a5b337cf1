#pragma once
#include <QColor>

// Contrast of colours as the WCAG defines it, and a readable variant of a
// colour on a given background: used wherever a fixed colour (the pages'
// maroon headings, the tree's maroon rows) may meet a dark skin.
namespace Contrast {

// Relative luminance, 0 (black) to 1 (white).
double Luminance(const QColor &c);
// Contrast ratio of two colours, 1 to 21.
double Ratio(const QColor &a, const QColor &b);
// c itself when it reaches ratio against background; otherwise c blended
// toward white (on a dark background) or black (on a light one), in steps,
// until it does; at worst white or black, whichever contrasts more.
QColor Readable(const QColor &c, const QColor &background, double ratio = 4.5);

} // namespace Contrast
