/*
 * A hidden find strip for one web page: a caption, a line edit, previous and next buttons, a
 * status label and a close button. Edits, Return and the down button search forward; Shift+Return
 * and the up button search backward. Each search goes through find, which hands the text to the
 * page's findText; the reply comes back asynchronously to showResult, which fills the status label
 * and emits found. Escape or the close button hide the bar and clear the engine's marks. The texts
 * follow vInterfaceLang and are set again on each open.
 */
#include "common/FindBar.h"

#include "settings/SettingsRecord.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QIcon>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

namespace {
QString tx(const char *vi, const char *en)
{
    // A value of 1 selects English; any other value gives Vietnamese.
    return vInterfaceLang == 1 ? QString::fromUtf8(en) : QString::fromUtf8(vi);
}
} // namespace

TFindBar::TFindBar(QWebEnginePage *page, QWidget *parent) : QWidget(parent), m_page(page)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_caption = new QLabel(this);
    m_edit = new QLineEdit(this);
    m_edit->setClearButtonEnabled(true);
    // The filter consumes Escape and Shift+Return, so Shift+Return never also reaches
    // returnPressed as a forward search.
    m_edit->installEventFilter(this);
    m_previous = new QToolButton(this);
    m_previous->setIcon(QIcon::fromTheme("go-up"));
    m_next = new QToolButton(this);
    m_next->setIcon(QIcon::fromTheme("go-down"));
    m_close = new QToolButton(this);
    m_close->setIcon(QIcon::fromTheme("window-close"));
    m_close->setAutoRaise(true);
    m_status = new QLabel(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_status);
    layout->addStretch();
    layout->addWidget(m_close);

    // textEdited fires only for the reader's edits, not for setText, so setText alone starts no
    // search.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { find(false); });
    connect(m_edit, &QLineEdit::returnPressed, this, &TFindBar::findNext);
    connect(m_previous, &QToolButton::clicked, this, &TFindBar::findPrevious);
    connect(m_next, &QToolButton::clicked, this, &TFindBar::findNext);
    connect(m_close, &QToolButton::clicked, this, &TFindBar::closeBar);
    retranslate();
    hide();
}

void TFindBar::retranslate()
{
    m_caption->setText(tx("Tìm:", "Find:"));
    m_previous->setToolTip(tx("Tìm lùi (Shift+Enter)", "Find previous (Shift+Enter)"));
    m_next->setToolTip(tx("Tìm tiếp (Enter)", "Find next (Enter)"));
    m_close->setToolTip(tx("Đóng (Esc)", "Close (Esc)"));
}

void TFindBar::open(const QString &text)
{
    // Texts are set again here so that a language change made while the bar was hidden shows.
    retranslate();
    // An empty text keeps the previous search text in the edit.
    if (!text.isEmpty())
        m_edit->setText(text);
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

QString TFindBar::text() const { return m_edit->text(); }
void TFindBar::setText(const QString &text) { m_edit->setText(text); }
void TFindBar::findNext() { find(false); }
void TFindBar::findPrevious() { find(true); }

void TFindBar::closeBar()
{
    hide();
    m_status->clear();
    m_page->findText(QString()); // clears the engine's marks
    if (QWidget *p = parentWidget())
        p->setFocus(Qt::OtherFocusReason);
}

void TFindBar::find(bool backward)
{
    const QString text = m_edit->text();
    // An empty search clears the status and the engine's marks and reports zero matches.
    if (text.isEmpty()) {
        m_status->clear();
        m_page->findText(QString());
        emit found(0, 0);
        return;
    }
    QWebEnginePage::FindFlags flags; // no FindCaseSensitively: letter case is ignored
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    // The reply arrives later; the QPointer drops it if the bar has been destroyed in the
    // meantime.
    QPointer<TFindBar> self(this);
    m_page->findText(text, flags, [self](const QWebEngineFindTextResult &result) {
        if (self)
            self->showResult(result);
    });
}

void TFindBar::showResult(const QWebEngineFindTextResult &result)
{
    // Otherwise the status reads, for example, 2/5 for active match 2 of 5 matches; found carries
    // the same two numbers.
    if (result.numberOfMatches() == 0)
        m_status->setText(tx("Không tìm thấy", "Not found"));
    else
        m_status->setText(QStringLiteral("%1/%2").arg(result.activeMatch()).arg(result.numberOfMatches()));
    emit found(result.activeMatch(), result.numberOfMatches());
}

bool TFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ShiftModifier)) {
            findPrevious();
            return true;
        }
    }
    // Other keys and other watched objects take the default path.
    return QWidget::eventFilter(watched, event);
}
