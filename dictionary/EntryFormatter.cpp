/*
 * Builds the dictionary window's HTML page from one entry, and the style sheet that fits it to the
 * reader's page. FormatEntry walks the lines from EntryLines and picks markup by each trimmed
 * line's first character. It decides which lists to open or close from the neighbours' first
 * characters and from a nested flag kept across lines. ContrastRatio and ReadableOn use WCAG
 * luminance, and HostStyleSheet uses them to choose the text colour and to override the entry's
 * fixed red and blue only where those read poorly.
 */
#include "dictionary/EntryFormatter.h"
#include "common/ViewHelpers.h"
#include "dictionary/WordText.h"

#include <QColor>
#include <QStringList>
#include <cmath>

namespace EntryFormatter {

namespace {

// Empty text gives a null QChar, which matches no marker.
QChar first(const QString &s) { return s.isEmpty() ? QChar() : s.at(0); }

// The term split: the first "+" in rest (its last two characters not looked
// at) separates head and tail; a further "+" in that range empties tail.
void split(const QString &rest, QString &head, QString &tail)
{
    head = rest;
    tail.clear();
    bool found = false;
    // The bound k + 2 < size skips the last two characters: "a+b+c" gives head "a" and tail "b+c"
    // because the second "+" is never examined, while "a+b+cd" examines it and empties tail.
    for (qsizetype k = 0; k + 2 < rest.size(); ++k) {
        if (rest.at(k) != u'+')
            continue;
        if (!found) {
            found = true;
            head = rest.left(k);
            tail = rest.mid(k + 1);
        } else {
            tail.clear();
        }
    }
}

double luminance(const QColor &c)
{
    // sRGB linearisation followed by the WCAG channel weights; black gives 0 and white gives 1.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

} // namespace

QStringList EntryLines(const QString &entry)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = entry.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && entry.at(end) != u'\r' && entry.at(end) != u'\n')
            ++end;
        // The scan still runs to the real break, so text past the cut is dropped rather than made
        // into a new line.
        lines << entry.mid(start, qMin<qsizetype>(end - start, kMaxLineLength));
        // CR LF counts as one break: in "a\r\nb\n" the LF at 2 is absorbed, "b" ends at 4, start
        // becomes 5 (the size), and no empty line follows.
        if (end < n && entry.at(end) == u'\r' && end + 1 < n && entry.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QString FormatEntry(const QString &entry, const QString &fontName)
{
    QStringList out{"<HTML>", "<BODY>", "<head>", "<title></title>",
                    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
                    "<font face=\"" + fontName + "\">"};
    const QStringList lines = EntryLines(entry);
    // True while meanings and examples sit in the extra list opened under an idiom.
    bool nested = false;
    QString head, tail;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString cur = WordText::Trimmed(lines.at(i));
        const QChar c = first(cur);
        // Lists are closed while the current line is written, by looking ahead at n.
        const QChar n = i + 1 < lines.size() ? first(WordText::Trimmed(lines.at(i + 1))) : QChar();
        const QChar p = i > 0 ? first(WordText::Trimmed(lines.at(i - 1))) : QChar();
        const QString rest = cur.mid(1);
        if (c == u'@') {
            out << "<em>" + rest + "<br /></em>" << "<ul>";
        } else if (c == u'*') {
            nested = false;
            out << "<li><P STYLE=\"margin-top: 0.2in\">" << "<b><i>" + rest + "<br /></b></i></P>";
            if (n != u'*')
                out << "<ul>";
        } else if (c == u'-') {
            if (p == u'!')
                nested = true;
            if (!nested) {
                split(rest, head, tail);
                out << "<li><font color=\"#cc0000\">";
                out << (tail.isEmpty() ? "<b>" + head + "<br /></b></font>"
                                       : "<b>" + head + ": " + tail + "<br /></b></font>");
                // A sense group next closes the meaning list, an example opens its own list, and
                // an idiom switches to nested.
                if (n == u'*')
                    out << "</ul>";
                else if (n == u'=')
                    out << "<ul>";
                else if (n == u'!')
                    nested = true;
            } else {
                out << "<li><b>" + rest + "<br /></b>";
                // Nested: further meanings share the list and an example opens one; an idiom next
                // closes one level, anything else closes two, and both end nesting.
                if (n == u'-') {
                } else if (n == u'=') {
                    out << "<ul>";
                } else if (n == u'!') {
                    nested = false;
                    out << "</ul>";
                } else {
                    nested = false;
                    out << "</ul>" << "</ul>";
                }
            }
        } else if (c == u'!') {
            out << "<li><font color=\"#cc0000\">" << "<b><i>" + rest + "<br /></i></b></font>";
            if (n == u'-' || n == u'=') {
                out << "<ul>";
                nested = true;
            } else if (n == u'*') {
                out << "</ul>";
            }
        } else if (c == u'=') {
            split(rest, head, tail);
            out << "<li>";
            if (!nested) {
                out << (tail.isEmpty() ? "<b>" + head + "</b><br />" : "<b>" + head + ": </b>" + tail + "<br />");
                if (n == u'-' || n == u'!')
                    out << "</ul>";
                else if (n == u'*')
                    out << "</ul>" << "</ul>";
            } else {
                // A sense group next closes three levels and ends nesting.
                out << "<b>" + head + ": </b>" + tail + "<br />";
                if (n == u'-') {
                    out << "</ul>";
                } else if (n == u'!') {
                    out << "</ul>" << "</ul>";
                } else if (n == u'*') {
                    nested = false;
                    out << "</ul>" << "</ul>" << "</ul>";
                }
            }
        } else if (c == u'#') {
            out << "<font color=\"#004586\">" << "<br><b><i><u>" + rest + ": " + "</u><br/></i></b></font>";
        } else {
            // Unmarked lines, blank ones included, are copied trimmed.
            out << cur;
        }
    }
    out << "</ul>" << "</FONT>" << "</BODY>" << "</HTML>";
    return out.join("\r\n") + "\r\n";
}

double ContrastRatio(const QString &a, const QString &b)
{
    const double la = luminance(QColor(a)), lb = luminance(QColor(b));
    // Lighter over darker, each plus 0.05, so argument order doesn't matter: black and white give
    // 1.05 / 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QString ReadableOn(const QString &colour, const QString &background, const QString &towards, double minRatio)
{
    const QColor from(colour), to(towards);
    // There are 21 tries in 5% steps, from colour at step 0 (returned as is when it passes) to
    // towards at step 20; the first mix that reaches minRatio wins.
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                              from.greenF() + (to.greenF() - from.greenF()) * t,
                                              from.blueF() + (to.blueF() - from.blueF()) * t);
        const QString name = mixed.name();
        if (ContrastRatio(name, background) >= minRatio)
            return name;
    }
    return to.name();
}

QString HostStyleSheet(quint32 bgColor, const QString &fontName, int fontPointSize)
{
    const QString page = ColorToHTML(bgColor);
    QString text;
    // A top byte of 0xFF marks a system colour, as in TColorComboBox::ToColor.
    if ((bgColor >> 24) == 0xFF)
        text = ColorToHTML(0xFF000008); // the skin's window text colour
    else
        text = ContrastRatio("#000000", page) >= ContrastRatio("#ffffff", page) ? "#000000" : "#ffffff";
    // Toward the text colour: it is the one that stands out on this page.
    const QString towards = ContrastRatio("#000000", page) >= ContrastRatio("#ffffff", page) ? "#000000" : "#ffffff";
    // The first arg call fills %1 to %3; the second fills every %4 with the point size.
    QString css = QStringLiteral("body {background-color: %1; color: %2; font-family: \"%3\"; font-size: %4pt; "
                                 "margin: 14px}\r\n"
                                 "h1 {font-size: %4pt; font-weight: bold; text-align: center}\r\n"
                                 "input#button {color: %2; font-family: \"%3\"; font-size: %4pt}\r\n"
                                 ".ruled {border-bottom: %2 solid 2px; padding-bottom: 6px}\r\n")
                      .arg(page, text, fontName)
                      .arg(fontPointSize);
    const QString red = ReadableOn("#cc0000", page, towards);
    const QString blue = ReadableOn("#004586", page, towards);
    // Override rules are added only for a colour that had to move.
    if (red != "#cc0000")
        css += QStringLiteral("font[color=\"#cc0000\"] {color: %1}\r\n").arg(red);
    if (blue != "#004586")
        css += QStringLiteral("font[color=\"#004586\"] {color: %1}\r\n").arg(blue);
    return css;
}

} // namespace EntryFormatter
