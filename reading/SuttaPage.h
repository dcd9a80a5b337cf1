#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

// The pure steps of composing a sutta page: stored pages are UTF-8 HTML handled
// as bytes, and every change made to them touches ASCII text only.
namespace SuttaPage {

// The style sheet put beneath every page of the reader, for page colour B (#rrggbb).
QString HostStyleSheet(const QString &bgHtml);

// With a system background colour the page follows the skin, so its text takes
// the skin's text colour too (dark skins would leave black on dark); empty otherwise.
QString SystemTextColorRule(quint32 bgColor);

// Colour rules of the host layer for a page whose actual background is
// pageBg: the text takes `text` (made readable on pageBg; an invalid colour
// leaves the text to the page and the engine), and the fixed
// colours of the stored pages that would not read there (maroon headings and
// the notice's maroon, division lines, links, section numbers) are replaced
// by readable ones, with !important since a normal layered rule loses to the
// page's own style block. Nothing is replaced where the fixed colour reads.
QString ColourRules(const QColor &pageBg, const QColor &text);
// The reader's whole host style sheet for the page-colour setting bgColor (a
// system colour follows the skin, its text the skin's text colour).
QString ReaderStyleSheet(quint32 bgColor);
// Rules that let the engine show a long page before it has laid out the
// paragraphs below the first screen: they stand for a few lines each until
// THtmlView::layOutAll (which the reader asks for once the page is shown) or
// a scroll to a position lays them out. Verse paragraphs are left out: their
// numbers hang outside the paragraph, where the skipping would clip them.
QString DeferredLayoutRules();
// The host style sheet of an alternative translation: a page that sets its
// own background keeps it, with dark text, under any skin.
QString OtherStyleSheet(quint32 bgColor, const QByteArray &page);

// Opening and closing texts of a margin level; levels outside 1..3 have none.
QByteArray MarginOpening(int level);
QByteArray MarginClosing(int level);

// Replaces every occurrence of from, ignoring the case of ASCII letters.
QByteArray ReplaceIgnoreCase(const QByteArray &text, const QByteArray &from, const QByteArray &to);

// The stored page made to follow the settings: the two page colours become B
// (only when withColours), "Segoe UI" becomes the font, "150%" becomes "200%".
QByteArray ApplySettings(const QByteArray &text, const QString &bgHtml, const QString &fontName, bool withColours);

// The page wrapped in the margin texts of the level (unchanged for level 0).
QByteArray WrapMargin(const QByteArray &text, int level);

// The notice shown instead of a missing text: for a sutta the "no data"
// message, for a node its name in the interface language.
QString NoticeMessage(int idTvc, const QString &nameVie, const QString &nameEng, int interfaceLang);
// detail, when not empty, stands as a line of its own below the message.
QByteArray NoticePage(const QString &message, const QString &detail = QString());

// The whole reader page: the notice page when the text is empty, else the
// text with the settings applied and wrapped in the margin.
QByteArray ComposeSuttaPage(const QByteArray &text, const QString &bgHtml, const QString &fontName, int marginLevel,
                            const QString &notice, const QString &noticeDetail = QString());

// The alternative translation's page: the font and size follow the settings,
// its own colours stay. Empty when the stored text is blank.
QByteArray ComposeOtherPage(const QByteArray &text, const QString &fontName, int marginLevel);

} // namespace SuttaPage
