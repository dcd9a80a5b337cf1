#pragma once
#include <QColor>

// Contrast ratio of two colours, 1 to 21 (relative luminance as in the web's
// accessibility guidelines).
double ContrastRatio(const QColor &a, const QColor &b);

// The designed colour when it reads on the background with a contrast of at
// least 4.5:1; otherwise the same hue made lighter (dark background) or darker
// (light background) until it does. Maroon verses stay maroon on light pages
// and turn a light red on dark skins.
QColor ReadableColor(const QColor &designed, const QColor &background);

class QWidget;
// Gives a widget's text a colour that holds under the skins' style sheets too
// (with a style sheet in force, a palette alone may be painted over).
void SetTextColour(QWidget *widget, const QColor &colour);

// The designed maroon of the Pali verses.
inline const QColor kMaroon(128, 0, 0);
