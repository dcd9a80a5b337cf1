#include "PageRenderer.h"

#include <QRegularExpression>
#include <cmark.h>

namespace PageRenderer {

static QString escaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

QString InlineHtml(const QString &text)
{
    // The tags the corpus uses inside segments; anything else is text.
    static const QRegularExpression tag(
        QStringLiteral("<(/?(?:b|em|i|a)|i\\s+lang='[a-z]+'\\s+translate='no'|a\\s+href=(?:\"[^\"<>]*\"|'[^'<>]*')|j\\s*/?)>"));
    QString out;
    qsizetype pos = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += escaped(text.mid(pos, m.capturedStart() - pos));
        const QString inner = m.captured(1);
        out += inner.startsWith('j') ? QStringLiteral("<br>") : '<' + inner + '>';
        pos = m.capturedEnd();
    }
    out += escaped(text.mid(pos));
    return out;
}

bool IsVerseText(const QString &uid)
{
    static const QRegularExpression verse(QStringLiteral("^(dhp|thag|thig|snp|tha-ap|thi-ap|bv|cp|vv|pv|ja|iti)\\d"));
    return verse.match(uid).hasMatch();
}

// The section of a segment: its key up to the last number. "dn1:1.1.3" ->
// "dn1:1.1", "mn1:3.2" -> "mn1:3", "dhp90:1" -> "dhp90", "dn11:9-66.1" ->
// "dn11:9-66". A range over sections, "dn10:1.12.1-1.27", is the section
// "dn10:1.12-1.27".
QString SectionOf(const QString &key)
{
    const int colon = key.indexOf(':');
    if (colon < 0)
        return key;
    const QString uid = key.left(colon);
    const QString rest = key.mid(colon + 1);
    const int dash = rest.indexOf('-');
    if (dash >= 0) {
        const QString from = rest.left(dash), to = rest.mid(dash + 1);
        if (to.contains('.') && from.count('.') > to.count('.'))
            return uid + ':' + from.left(from.lastIndexOf('.')) + '-' + to;
    }
    const int dot = rest.lastIndexOf('.');
    return dot < 0 ? uid : uid + ':' + rest.left(dot);
}

// The number a reader sees for a section: the part after the uid ("1.1",
// "9–66"); for a section that is a whole uid (a Dhammapada verse) the uid's
// number ("dhp90" -> "90").
QString SectionLabel(const QString &section)
{
    const int colon = section.indexOf(':');
    QString label;
    if (colon >= 0) {
        label = section.mid(colon + 1);
    } else {
        static const QRegularExpression number(QStringLiteral("[0-9][0-9.\\-]*$"));
        label = number.match(section).captured(0);
    }
    return label.replace('-', QChar(0x2013));
}

static bool isHeading(const QString &key)
{
    const int colon = key.indexOf(':');
    return colon >= 0 && key.mid(colon + 1).startsWith("0.");
}

// A heading inside the text: a segment number with a 0 part after the section
// ("dn22:3.0" "1.2. The Postures", "thag1.1:1.0.1", "dn10:1.6.5.0") or a lone 0
// ("dhp2:0", a story title).
static bool isSubHeading(const QString &key)
{
    const int colon = key.indexOf(':');
    if (colon < 0)
        return false;
    const QStringList parts = key.mid(colon + 1).split('.');
    if (parts.size() == 1)
        return parts[0] == "0";
    for (int i = 1; i < parts.size(); ++i)
        if (parts[i] == "0")
            return true;
    return false;
}

static const QRegularExpression &tagPattern()
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return tags;
}

bool IsClosingMarker(const QString &text)
{
    // "Paṭhamaṁ.", "Ekādasamaṁ.", "Rūpādivaggo paṭhamo.", "Paṭhamo paṇṇāsako samatto.",
    // "Rāgapeyyālaṁ niṭṭhitaṁ.": at most four words, the last an ordinal or "finished".
    static const QRegularExpression marker(QString::fromUtf8(
        "^(?:\\S+\\s+){0,3}(?:paṭham|dutiy|tatiy|catutth|pañcam|chaṭṭh|sattam|aṭṭham|navam|\\S*dasam|vīsatim|"
        "tiṁsatim|niṭṭhit|samatt)(?:aṁ|o|ā)\\.$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = QString(text).remove(tagPattern()).trimmed();
    return t.size() <= 60 && marker.match(t).hasMatch();
}

// In a prose text a section is a verse passage when it has three lines or more,
// every line is short, and at least half of them do not end a sentence.
static bool looksLikeVerse(const QStringList &texts)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("[.?!:…][\\x{201D}\\x{2019}\"')]*$"));
    if (texts.size() < 3)
        return false;
    int open = 0;
    for (const QString &line : texts) {
        const QString text = QString(line).remove(tagPattern()).trimmed();
        if (text.size() > 64)
            return false;
        if (!sentenceEnd.match(text).hasMatch())
            ++open;
    }
    return 2 * open >= texts.size();
}

// Headings compare without their numbering and letter case: "1. Pairs" is the title "Pairs".
static QString headingKey(const QString &html)
{
    static const QRegularExpression numbering(QStringLiteral("^[0-9]+(?:\\.[0-9]+)*\\.?\\s+"));
    return QString(html).remove(tagPattern()).trimmed().remove(numbering).toCaseFolded();
}

static QString idAttr(const QString &key)
{
    return QStringLiteral(" id=\"%1\"").arg(escaped(key));
}

QString BilaraBody(const QList<BilaraText> &texts, const QString &title, bool anchors)
{
    struct Seg { QString key, html; };
    QString body;
    const QString titleKey = headingKey(escaped(title));
    bool titleDone = false;
    auto emitTitle = [&](const QString &key) {
        body += "<h2" + (key.isEmpty() ? QString() : idAttr(key)) + ">" + escaped(title) + "</h2>\n";
        titleDone = true;
    };
    for (const BilaraText &t : texts) {
        if (anchors)
            body += QStringLiteral("<a name=\"%1\" id=\"%1\"></a>\n").arg(escaped(t.uid));
        const bool verseBook = IsVerseText(t.uid);
        QList<Seg> headings; // the 0.N headings before the text begins
        QString section;
        QList<Seg> lines; // the segments of the open section
        auto span = [](const Seg &s) { return "<span" + idAttr(s.key) + ">" + s.html + "</span>"; };
        auto closeSection = [&] {
            if (lines.isEmpty())
                return;
            // Closing markers at the end of a section stand as lines of their own.
            qsizetype end = lines.size();
            while (end > 0 && IsClosingMarker(lines[end - 1].html))
                --end;
            QStringList texts;
            for (qsizetype i = 0; i < end; ++i)
                if (!lines[i].html.isEmpty())
                    texts << lines[i].html;
            const bool verse = verseBook || looksLikeVerse(texts);
            // Prose segments follow each other after a blank, put inside the next
            // segment's element: text stripped of its tags keeps its word breaks.
            QStringList spans;
            QString anchors; // empty segments keep their anchor, not a line
            for (qsizetype i = 0; i < end; ++i) {
                if (lines[i].html.isEmpty()) {
                    anchors += span(lines[i]);
                    continue;
                }
                const bool blank = !verse && !spans.isEmpty();
                spans << anchors + "<span" + idAttr(lines[i].key) + ">" + (blank ? " " : "") + lines[i].html + "</span>";
                anchors.clear();
            }
            if (!anchors.isEmpty()) {
                if (spans.isEmpty())
                    body += anchors;
                else
                    spans.last() += anchors;
            }
            if (!spans.isEmpty()) {
                const QString label = SectionLabel(section);
                body += QStringLiteral("<p%1%2>").arg(verse ? QStringLiteral(" class=\"verse\"") : QString(),
                                                      label.isEmpty() ? QString() : " data-n=\"" + label + "\"")
                        + spans.join(verse ? "<br>\n" : "") + "</p>\n";
            }
            for (qsizetype i = end; i < lines.size(); ++i)
                body += "<p class=\"end\">" + span(lines[i]) + "</p>\n";
            lines.clear();
        };
        auto flushHeadings = [&] {
            // Headings before the one that names the page are divisions
            // (collection, book); those after it are sub-headings (a story
            // of the Dhammapada); without a match the last one is the text's
            // own title.
            QList<Seg> shown;
            QString emptyAnchors; // an empty heading makes no heading, only its anchor
            for (const Seg &h : headings) {
                if (h.html.isEmpty())
                    emptyAnchors += "<span" + idAttr(h.key) + "></span>";
                else
                    shown << h;
            }
            qsizetype match = -1;
            for (qsizetype i = 0; i < shown.size() && match < 0; ++i)
                if (headingKey(shown[i].html) == titleKey)
                    match = i;
            const qsizetype divisions = match >= 0 ? match : qMax<qsizetype>(0, shown.size() - 1);
            for (qsizetype i = 0; i < divisions; ++i)
                body += "<h4 class=\"division\"" + idAttr(shown[i].key) + ">" + shown[i].html + "</h4>\n";
            if (!titleDone)
                emitTitle(match >= 0 ? shown[match].key : QString());
            else if (match >= 0)
                body += "<span" + idAttr(shown[match].key) + "></span>";
            for (qsizetype i = divisions + (match >= 0 ? 1 : 0); i < shown.size(); ++i)
                body += "<h3" + idAttr(shown[i].key) + ">" + shown[i].html + "</h3>\n";
            body += emptyAnchors;
            headings.clear();
        };
        bool started = false;
        for (const auto &[key, value] : t.segments) {
            const QString html = InlineHtml(value.trimmed());
            if (isHeading(key) && !started) {
                headings << Seg{key, html};
                continue;
            }
            if (!started) {
                flushHeadings();
                started = true;
            }
            const bool sub = isSubHeading(key) || isHeading(key);
            const QString s = SectionOf(key);
            if (s != section || sub) {
                closeSection();
                section = s;
            }
            if (sub) {
                body += html.isEmpty() ? "<span" + idAttr(key) + "></span>"
                                       : "<h3" + idAttr(key) + ">" + html + "</h3>\n";
                section.clear();
                continue;
            }
            lines << Seg{key, html};
        }
        closeSection();
        if (!started)
            flushHeadings();
    }
    if (!titleDone && !title.isEmpty())
        emitTitle(QString());
    return body;
}

// The legacy texts write dialogue as lines that open with "- " ("- Bạch Thế
// Tôn, ..."), also inside verse blocks: an escaped dash keeps them paragraphs
// (or verse lines) that begin with the dash, and a blank line before one that
// follows a paragraph line keeps each speaker's turn a paragraph of its own.
// Real lists of the texts are written with "*" and stay lists. A heading
// mark with no text ("###   ") would make an empty heading: it is dropped.
static QString legacyLines(const QString &markdown)
{
    static const QRegularExpression dash(QStringLiteral("^((?:> ?)*)( {0,3})-([ \\t])"));
    static const QRegularExpression emptyHeading(QStringLiteral("^ {0,3}#{1,6}[ \\t]*$"));
    const QStringList lines = markdown.split('\n');
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        const auto m = dash.match(line);
        if (emptyHeading.match(line).hasMatch()) {
            out << QString();
        } else if (m.hasMatch()) {
            if (m.capturedLength(1) == 0 && !out.isEmpty() && !out.last().trimmed().isEmpty())
                out << QString();
            out << m.captured(1) + m.captured(2) + QStringLiteral("\\-") + m.captured(3) + line.mid(m.capturedEnd());
        } else {
            out << line;
        }
    }
    return out.join('\n');
}

QString MarkdownBody(const QByteArray &markdown)
{
    // Sub-headings written as links back to the old table of contents keep only their text.
    static const QRegularExpression tocLink(QStringLiteral("\\[([^\\]\\n]*)\\]\\(#toc\\)"));
    const QByteArray source =
        legacyLines(QString::fromUtf8(markdown).replace(tocLink, QStringLiteral("\\1"))).toUtf8();
    // Raw HTML in the sources is not trusted: cmark's default leaves it out.
    char *html = cmark_markdown_to_html(source.constData(), size_t(source.size()), CMARK_OPT_DEFAULT);
    const QString out = QString::fromUtf8(html);
    free(html);
    return out;
}

QByteArray Document(const QString &title, const QString &body)
{
    const QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
        "body { background-color: #FFFFF0; font-family: \"Segoe UI\"; font-size: 12pt; margin: 0.8em 1.6em; }\n"
        "p { line-height: 150%; margin: 0.6em 0; }\n"
        "p.verse { margin-left: 1.5em; }\n"
        "h2 { font-size: 140%; color: #800000; }\n"
        "h3 { font-size: 115%; color: #800000; }\n"
        "h4.division { font-weight: normal; color: #555555; margin: 0.2em 0; }\n"
        // Section numbers are drawn, never part of the text: search, copy and passages see only the words.
        "p[data-n]::before { content: attr(data-n); font-size: 70%; color: #6b6b6b; margin-right: 0.6em; "
        "user-select: none; }\n"
        // A verse's number hangs before its first line, so the lines stay aligned.
        "p.verse[data-n]::before { display: inline-block; width: 2.2em; margin-left: -2.8em; text-align: right; }\n"
        "p.end { margin-left: 1.5em; }\n"
        "blockquote { margin-left: 1.5em; }\n"
        "</style>\n</head>\n<body>\n%2</body>\n</html>\n")
                             .arg(escaped(title), body);
    return page.toUtf8();
}

} // namespace PageRenderer
