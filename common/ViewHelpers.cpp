/*
 * Holds small view helpers that share no state. They strip HTML to plain text by hand, get a
 * page's rendered body text asynchronously from a browser page that is never shown, and turn
 * colour settings into HTML colour strings through the application palette. They also set the
 * program's message-box button texts and ask the delete confirmation. HTMLBodyText gives its
 * result later through its callback, and ConfirmDeleteRecord relies on SetMessageBoxButtonTexts
 * for its labels.
 */
#include "common/ViewHelpers.h"

#include "common/HtmlPage.h"
#include "settings/SettingsRecord.h"

#include <QAbstractButton>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QTimer>
#include <QWebEngineScript>

QString HTMLStripTags(const QString &html)
{
    QString result;
    result.reserve(html.size());
    // True from a "<" until the next ">"; every character in between, the brackets included, is
    // dropped.
    bool inTag = false;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('<')) {
            inTag = true;
            continue;
        }
        if (c == QLatin1Char('>')) {
            inTag = false;
            continue;
        }
        if (inTag)
            continue;
        // A blank or tab survives only when the character after it is none of these, so in "a  b"
        // the first blank is dropped and one is kept.
        if ((c == QLatin1Char('\t') || c == QLatin1Char(' ')) && i + 1 < n) {
            const QChar next = html.at(i + 1);
            if (next == QLatin1Char('\t') || next == QLatin1Char('\n') || next == QLatin1Char('\r')
                || next == QLatin1Char(' ') || next == QLatin1Char('<'))
                continue;
        }
        result.append(c);
    }
    // Entities are replaced one after another with &amp; last, so "&amp;lt;" becomes "&lt;" and is
    // not decoded further.
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

void HTMLBodyText(const QString &html, std::function<void(const QString &)> done)
{
    // A page with no view is never shown; it is freed in every case.
    auto *page = new THtmlPage;
    // A shared flag lets the first of failure, script result or time-out deliver the result; any
    // later arrival returns at once.
    auto finished = std::make_shared<bool>(false);
    auto finish = [page, finished, done](const QString &text) {
        if (*finished)
            return;
        *finished = true;
        // deleteLater rather than delete, because this can run inside a slot or callback of the
        // page itself.
        page->deleteLater();
        if (done)
            done(text);
    };
    QObject::connect(page, &THtmlPage::documentComplete, page, [page, finish](bool ok) {
        if (!ok) {
            finish(QString());
            return;
        }
        page->runJavaScript(QStringLiteral("document.body ? document.body.innerText : null"),
                            QWebEngineScript::ApplicationWorld,
                            [finish](const QVariant &v) { finish(v.isNull() ? QString() : v.toString()); });
    });
    // A document that never completes gives the empty result.
    QTimer::singleShot(30000, page, [finish] { finish(QString()); });
    page->loadHtml(html.toUtf8());
}

namespace {

// The Windows system colour indexes (GetSysColor) and the palette roles that
// stand for them.
QColor SystemColour(quint32 index)
{
    // Without an application object the default palette is used.
    const QPalette pal = qGuiApp ? QGuiApplication::palette() : QPalette();
    // Index 25 has no case and falls to the default, black.
    switch (index) {
    case 0:  return pal.color(QPalette::Button);          // COLOR_SCROLLBAR
    case 1:  return pal.color(QPalette::Dark);            // COLOR_BACKGROUND (desktop)
    case 2:  return pal.color(QPalette::Active, QPalette::Highlight);   // COLOR_ACTIVECAPTION
    case 3:  return pal.color(QPalette::Inactive, QPalette::Highlight); // COLOR_INACTIVECAPTION
    case 4:  return pal.color(QPalette::Window);          // COLOR_MENU
    case 5:  return pal.color(QPalette::Base);            // COLOR_WINDOW (document background)
    case 6:  return pal.color(QPalette::Shadow);          // COLOR_WINDOWFRAME
    case 7:  return pal.color(QPalette::WindowText);      // COLOR_MENUTEXT
    case 8:  return pal.color(QPalette::Text);            // COLOR_WINDOWTEXT
    case 9:  return pal.color(QPalette::Active, QPalette::HighlightedText);   // COLOR_CAPTIONTEXT
    case 10: return pal.color(QPalette::Window);          // COLOR_ACTIVEBORDER
    case 11: return pal.color(QPalette::Window);          // COLOR_INACTIVEBORDER
    case 12: return pal.color(QPalette::Dark);            // COLOR_APPWORKSPACE
    case 13: return pal.color(QPalette::Highlight);       // COLOR_HIGHLIGHT
    case 14: return pal.color(QPalette::HighlightedText); // COLOR_HIGHLIGHTTEXT
    case 15: return pal.color(QPalette::Button);          // COLOR_BTNFACE
    case 16: return pal.color(QPalette::Dark);            // COLOR_BTNSHADOW
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);             // COLOR_GRAYTEXT
    case 18: return pal.color(QPalette::ButtonText);      // COLOR_BTNTEXT
    case 19: return pal.color(QPalette::Inactive, QPalette::HighlightedText); // COLOR_INACTIVECAPTIONTEXT
    case 20: return pal.color(QPalette::Light);           // COLOR_BTNHIGHLIGHT
    case 21: return pal.color(QPalette::Shadow);          // COLOR_3DDKSHADOW
    case 22: return pal.color(QPalette::Midlight);        // COLOR_3DLIGHT
    case 23: return pal.color(QPalette::ToolTipText);     // COLOR_INFOTEXT
    case 24: return pal.color(QPalette::ToolTipBase);     // COLOR_INFOBK
    case 26: return pal.color(QPalette::Link);            // COLOR_HOTLIGHT
    case 27: return pal.color(QPalette::Active, QPalette::Highlight);   // COLOR_GRADIENTACTIVECAPTION
    case 28: return pal.color(QPalette::Inactive, QPalette::Highlight); // COLOR_GRADIENTINACTIVECAPTION
    case 29: return pal.color(QPalette::Highlight);       // COLOR_MENUHILIGHT
    case 30: return pal.color(QPalette::Window);          // COLOR_MENUBAR
    default: return QColor(0, 0, 0);                      // GetSysColor gives 0 for others
    }
}

} // namespace

QString ColorToHTML(quint32 colour)
{
    quint32 rgb = colour; // 0x00BBGGRR
    // A high byte of 0xFF marks a system colour: the low byte goes to SystemColour, and the
    // palette colour is packed back into the 0x00BBGGRR order.
    if ((colour >> 24) == 0xFF) {
        const QColor c = SystemColour(colour & 0xFF);
        rgb = quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    }
    // Red is printed first: 0x000080FF gives red ff, green 80 and blue 00, so "#ff8000".
    return QString::asprintf("#%.2x%.2x%.2x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void SetMessageBoxButtonTexts(QMessageBox &box)
{
    // Interface language 1 is English; any other value gives the Vietnamese texts.
    const bool english = vInterfaceLang == 1;
    struct Text
    {
        QMessageBox::StandardButton button;
        const char *vie, *eng;
    };
    static const Text texts[] = {{QMessageBox::Yes, "&Có", "&Yes"},
                                 {QMessageBox::No, "&Không", "&No"},
                                 {QMessageBox::Ok, "Đồng ý", "OK"}};
    // A button the box lacks is skipped, so one list serves boxes with any set of standard
    // buttons.
    for (const Text &t : texts)
        if (QAbstractButton *b = box.button(t.button))
            b->setText(QString::fromUtf8(english ? t.eng : t.vie));
}

bool ConfirmDeleteRecord()
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("Thông báo"),
                    QString::fromUtf8("Đồng ý xóa dữ liệu đang chọn?"),
                    QMessageBox::Yes | QMessageBox::No, nullptr);
    // Called after construction so that the Yes and No buttons already exist when their texts are
    // set.
    SetMessageBoxButtonTexts(box);
    // Any answer but Yes, closing the box included, counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}
