/*
 * Builds the reader's HTML pages and the host CSS laid beneath them, as pure functions from stored
 * bytes and settings to bytes or strings. A sutta page passes through ComposeSuttaPage:
 * ApplySettings rewrites colours, font and a size in the stored HTML with ReplaceIgnoreCase, then
 * WrapMargin nests it in blockquotes; an empty text becomes NoticePage instead. ReaderStyleSheet
 * and OtherStyleSheet join HostStyleSheet with ColourRules, which measures the pages' fixed
 * colours against the real background through Contrast::Readable.
 */
#include "reading/SuttaPage.h"
#include "common/Contrast.h"
#include "common/ViewHelpers.h"

#include <QRegularExpression>

namespace SuttaPage {

QString HostStyleSheet(const QString &bgHtml)
{
    return QStringLiteral("body {background-color: %1}").arg(bgHtml)
           + QStringLiteral("\r\np {\r\nline-height: 175%\r\n}\r\n");
}

QString SystemTextColorRule(quint32 bgColor)
{
    // A top byte of 0xFF marks a system colour; any other value yields no rule.
    if ((bgColor >> 24) != 0xFF)
        return QString();
    return QStringLiteral("body {color: %1}\r\n").arg(ColorToHTML(0xFF000008));
}

QString ColourRules(const QColor &pageBg, const QColor &text)
{
    QString css;
    if (text.isValid())
        css += QStringLiteral("body {color: %1}\r\n").arg(Contrast::Readable(text, pageBg).name());
    // A rule is added only when Readable changed the colour, so where the stored colour already
    // reads on the background nothing is overridden.
    auto fixed = [&](const char *selectors, const QColor &colour, const char *property) {
        const QColor readable = Contrast::Readable(colour, pageBg);
        if (readable != colour)
            css += QStringLiteral("%1 {%2: %3 !important}\r\n")
                       .arg(QLatin1String(selectors), QLatin1String(property), readable.name());
    };
    // The colours the importer writes into the pages, the notice page's maroon and the engine's link blue.
    fixed("h1, h2, h3, h5, h6, font[color]", QColor(0x80, 0, 0), "color");
    fixed("h4.division", QColor(0x55, 0x55, 0x55), "color");
    fixed("a:link, a:visited", QColor(0, 0, 0xee), "color");
    fixed("[data-n]::before", QColor(0x6b, 0x6b, 0x6b), "color");
    fixed("hr", QColor(0x80, 0x80, 0x80), "border-color");
    return css;
}

QString ReaderStyleSheet(quint32 bgColor)
{
    const QString bg = ColorToHTML(bgColor);
    // For a system colour the text rule starts from the skin's colour value, otherwise from black;
    // ColourRules then makes either one readable on the background.
    const bool system = (bgColor >> 24) == 0xFF;
    return HostStyleSheet(bg) + ColourRules(QColor(bg), system ? QColor(ColorToHTML(0xFF000008)) : QColor(Qt::black));
}

QString DeferredLayoutRules()
{
    return QStringLiteral("p:not(.verse) {content-visibility: auto; contain-intrinsic-size: auto 3em}\r\n"
                          "html.tevaka-laid-out p {content-visibility: visible}\r\n");
}

QString OtherStyleSheet(quint32 bgColor, const QByteArray &page)
{
    static const QRegularExpression ownBackground(QStringLiteral("background-color\\s*:\\s*(#[0-9a-fA-F]{6})\\b"));
    const QString bg = ColorToHTML(bgColor);
    // Only the first 8192 bytes are searched, and the first #rrggbb background found there counts
    // as the page's own.
    const auto own = ownBackground.match(QString::fromUtf8(page.left(8192)));
    // Without its own background the page gets the reader's sheet; with one, the rules are
    // measured against that colour and the invalid text colour writes no body colour rule.
    if (!own.hasMatch())
        return ReaderStyleSheet(bgColor);
    // The engine's own dark text stays on the page's own background.
    return HostStyleSheet(bg) + ColourRules(QColor(own.captured(1)), QColor());
}

QByteArray MarginOpening(int level)
{
    switch (level) {
    case 1: return "<blockquote>";
    case 2: return "<blockquote> <blockquote>";
    case 3: return "<blockquote> <blockquote> <blockquote>";
    default: return QByteArray();
    }
}

QByteArray MarginClosing(int level)
{
    switch (level) {
    case 1: return "</blockquote>";
    case 2: return "</blockquote> </blockquote>";
    case 3: return "</blockquote> </blockquote> </blockquote>";
    default: return QByteArray();
    }
}

QByteArray ReplaceIgnoreCase(const QByteArray &text, const QByteArray &from, const QByteArray &to)
{
    // An empty needle, or a text shorter than it, returns the input unchanged.
    if (from.isEmpty() || text.size() < from.size())
        return text;
    // Lower-casing ASCII keeps every byte in place, so positions found in the
    // folded copy are positions in the original UTF-8 text.
    const QByteArray folded = text.toLower();
    const QByteArray needle = from.toLower();
    QByteArray out;
    qsizetype start = 0;
    // The scan resumes after each replaced occurrence, so matches never overlap. Example: text
    // "a#fffffFb", from "#FFFFFF", to "#123456": at is 1, out becomes "a#123456", start is 8, and
    // the tail "b" is appended after the loop.
    for (qsizetype at = folded.indexOf(needle); at >= 0; at = folded.indexOf(needle, start)) {
        if (out.isEmpty())
            out.reserve(text.size() + 64);
        out.append(text.constData() + start, at - start);
        out.append(to);
        start = at + needle.size();
    }
    // start stays 0 only when nothing matched, since each match moves it past the needle; the
    // original is then returned as is.
    if (start == 0)
        return text;
    out.append(text.constData() + start, text.size() - start);
    return out;
}

QByteArray ApplySettings(const QByteArray &text, const QString &bgHtml, const QString &fontName, bool withColours)
{
    QByteArray t = text;
    if (withColours) {
        const QByteArray b = bgHtml.toUtf8();
        // Both stored page colours become the same background value, matched in any case of their
        // hex letters.
        t = ReplaceIgnoreCase(t, "#FFFFF0", b);
        t = ReplaceIgnoreCase(t, "#FFFFFF", b);
    }
    t = ReplaceIgnoreCase(t, "Segoe UI", fontName.toUtf8());
    return ReplaceIgnoreCase(t, "150%", "200%");
}

QByteArray WrapMargin(const QByteArray &text, int level)
{
    const QByteArray opening = MarginOpening(level);
    if (opening.isEmpty())
        return text;
    // A carriage return separates the opening and closing texts from the page.
    return opening + '\r' + text + '\r' + MarginClosing(level);
}

QString NoticeMessage(int idTvc, const QString &nameVie, const QString &nameEng, int interfaceLang)
{
    // Ids below 3000 are suttas and get the no-data message; higher ids are tree nodes and show
    // their own name.
    const bool sutta = idTvc < 3000;
    if (interfaceLang == 0)
        return sutta ? QString::fromUtf8("Chưa có dữ liệu...") : nameVie;
    if (interfaceLang == 1)
        return sutta ? QStringLiteral("No data to display...") : nameEng;
    // Interface languages other than 0 and 1 get an empty message.
    return QString();
}

QByteArray NoticePage(const QString &message, const QString &detail)
{
    // detail is HTML-escaped and stands in its own centred paragraph; an empty detail adds
    // nothing.
    const QByteArray line = detail.isEmpty() ? QByteArray() : "<p ALIGN=\"CENTER\">" + detail.toHtmlEscaped().toUtf8() + "</p>";
    return QByteArray("<HTML>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r"
                      "<font face = \"Segoe UI\">\r<h3> <p ALIGN=\"CENTER\"> <br> "
                      "<font face=\"Times New Roman\" color=\"#800000\">")
           + message.toUtf8() + "</font> </p> </h3>" + line + "</font>" + "\r" + "</head>" + "\r" + "</HTML>";
}

QByteArray ComposeSuttaPage(const QByteArray &text, const QString &bgHtml, const QString &fontName, int marginLevel,
                            const QString &notice, const QString &noticeDetail)
{
    if (text.isEmpty())
        return NoticePage(notice, noticeDetail);
    return WrapMargin(ApplySettings(text, bgHtml, fontName, true), marginLevel);
}

QByteArray ComposeOtherPage(const QByteArray &text, const QString &fontName, int marginLevel)
{
    // A text of only whitespace counts as blank and gives an empty page.
    if (text.trimmed().isEmpty())
        return QByteArray();
    // withColours is false, so the alternative page keeps its own page colours.
    return WrapMargin(ApplySettings(text, QString(), fontName, false), marginLevel);
}

} // namespace SuttaPage
