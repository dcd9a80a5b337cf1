#pragma once
#include "BilaraJson.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Turns corpus texts into the stored pages: one complete UTF-8 HTML document
// per sutta and language. The page is written with the background "#FFFFF0",
// the font "Segoe UI" and the paragraph line height "150%", which the reader
// replaces by the user's settings.
namespace PageRenderer {

struct BilaraText
{
    QString uid;       // anchor of this text on the page
    Segments segments; // in file order
};

// Text with the corpus's inline tags kept and everything else escaped;
// "<j>" becomes a line break.
QString InlineHtml(const QString &text);

// True for the verse books, whose segments are verse lines.
bool IsVerseText(const QString &uid);

// The section of a segment key (the key up to its last number) and the
// number shown for it.
QString SectionOf(const QString &key);
QString SectionLabel(const QString &section);

// A line that closes a sutta or a chapter ("Paṭhamaṁ.", "Yamakavaggo paṭhamo.").
bool IsClosingMarker(const QString &text);

// The page body of bilara texts, under the page title (the leaf's own title).
// Every segment carries an anchor named by its key; each section is a
// paragraph whose number is in data-n (drawn by the style, not in the text).
// With anchors, each text also gets an anchor named by its uid.
QString BilaraBody(const QList<BilaraText> &texts, const QString &title, bool anchors);
// Legacy Vietnamese Markdown. A line that opens with "- " is the translator's
// dialogue dash, so it stays a paragraph that begins with the dash.
QString MarkdownBody(const QByteArray &markdown);
QByteArray Document(const QString &title, const QString &body);

} // namespace PageRenderer
