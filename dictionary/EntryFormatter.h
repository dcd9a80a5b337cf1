#pragma once
#include <QString>
#include <QtGlobal>

// Turns one dictionary entry, stored as lines of the line-marker format
// ("@" italic heading, "*" sense group, "-" meaning, "!" idiom, "=" example,
// "#" note, anything else plain text), into the HTML page of the dictionary
// window. Entry text goes into the page unchanged (it is stored as HTML-safe
// text); the markup is lenient HTML, as the entry view expects.
namespace EntryFormatter {

// Lines longer than this are cut.
inline constexpr int kMaxLineLength = 4096;

// The entry split into lines at CR LF, LF or CR; a break at the very end adds
// no empty line, an empty text has none; each line cut to kMaxLineLength.
QStringList EntryLines(const QString &entry);

// The whole page: every emitted line followed by CR LF.
QString FormatEntry(const QString &entry, const QString &fontName);

// The style sheet put beneath the entry page: page colour, text colour, font
// family and size of the reader's page. The text colour is the skin's text
// colour when the page colour is a system colour, else black or white,
// whichever stands out more; the entry's red and blue are replaced by
// colours of at least 4.5:1 contrast when they would be hard to read (a dark page).
QString HostStyleSheet(quint32 bgColor, const QString &fontName, int fontPointSize);

// WCAG contrast ratio of two "#rrggbb" colours (1 to 21).
double ContrastRatio(const QString &a, const QString &b);

// colour itself when it has at least minRatio contrast with background, else
// colour mixed toward towards (black or white) just far enough.
QString ReadableOn(const QString &colour, const QString &background, const QString &towards, double minRatio = 4.5);

} // namespace EntryFormatter
