/*
 * Two-way binding between four editors and the current row of a TSqlCursor. Edits by the reader go
 * through write into the row, and changes of the row come back through Show. Three flags keep the
 * directions apart. m_showing stops Show's own updates from being written back. m_writing stops
 * the fieldChanged raised by a write from redrawing the editor being typed into. m_typed records
 * whether the reader changed anything since the row became current.
 */
#include "marks/FocusFields.h"
#include "data/SqlCursor.h"
#include "marks/MarksText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TFocusFields::TFocusFields(TSqlCursor *cursor, QLineEdit *name, QComboBox *priority, QLineEdit *keywords,
                           QPlainTextEdit *desc, QObject *parent)
    : QObject(parent), m_cursor(cursor), m_name(name), m_keywords(keywords), m_priority(priority), m_desc(desc)
{
    // The line edits are capped at their column widths. The description has no such limit, so it
    // is cut in its textChanged handler instead.
    m_name->setMaxLength(NameWidth);
    m_keywords->setMaxLength(KeywordWidth);
    auto write = [this](const char *column, const QVariant &value) {
        if (m_showing)
            return;
        m_typed = true;
        m_writing = true;
        m_cursor->SetFieldValue(QString::fromLatin1(column), value);
        m_writing = false;
    };
    // textEdited and activated fire only for the reader's own edits, not for setText or
    // setCurrentIndex, so Show's updates never reach write through them.
    connect(m_name, &QLineEdit::textEdited, this, [write](const QString &t) { write("NAME_FOC", t); });
    connect(m_keywords, &QLineEdit::textEdited, this, [write](const QString &t) { write("KEYWORD_FOC", t); });
    connect(m_priority, &QComboBox::activated, this,
            [this, write](int index) { write("PRIORITY_FOC", m_priority->itemData(index)); });
    // textChanged also fires for setPlainText, so this handler checks m_showing itself before it
    // does anything else.
    connect(m_desc, &QPlainTextEdit::textChanged, this, [this, write] {
        if (m_showing)
            return;
        QString text = m_desc->toPlainText();
        // Pasting 2050 characters leaves 2047. setPlainText fires textChanged again, and that
        // nested call writes the 2047 characters before this call writes the same text.
        if (text.size() > DescWidth) { // the column holds no more; keep what fits
            text.truncate(DescWidth);
            m_desc->setPlainText(text);
            // setPlainText moves the caret to the start, and this puts it back at the end.
            m_desc->moveCursor(QTextCursor::End);
        }
        write("DESC_FOC", text);
    });
    // A new current row starts with nothing typed, and its values replace what the editors held.
    connect(m_cursor, &TSqlCursor::currentChanged, this, [this] {
        m_typed = false;
        Show();
    });
    // Values set by the program (default title, a save, a cancel) show at once.
    connect(m_cursor, &TSqlCursor::fieldChanged, this, [this] {
        if (!m_writing)
            Show();
    });
}

void TFocusFields::FillPriorities(QComboBox *box)
{
    const char *names[] = {"Đặc biệt", "Cao", "Bình thường", "Thấp"};
    box->clear();
    // Item index p-1 holds priority p as data, e.g. index 2 is "Bình thường" with data 3 and no
    // icon.
    for (int p = 1; p <= 4; ++p)
        box->addItem(PriorityIcon(p), QString::fromUtf8(names[p - 1]), p);
}

QIcon TFocusFields::PriorityIcon(int priority)
{
    switch (priority) {
    case 1: return Marks::Icon("flag-red");
    case 2: return Marks::Icon("flag-yellow");
    case 4: return Marks::Icon("arrow-down");
    default: return QIcon();
    }
}

void TFocusFields::Show()
{
    m_showing = true;
    // There is a row to show when the cursor is open and either has rows or is inserting into an
    // empty result. Otherwise the editors are cleared and disabled.
    const bool row = m_cursor->Active() && (!m_cursor->IsEmpty() || m_cursor->state() == TSqlCursor::dsInsert);
    auto setLine = [](QLineEdit *edit, const QString &text) {
        if (edit->text() != text) // keeps the caret where the reader left it
            edit->setText(text);
    };
    setLine(m_name, row ? m_cursor->FieldValue("NAME_FOC").toString() : QString());
    setLine(m_keywords, row ? m_cursor->FieldValue("KEYWORD_FOC").toString() : QString());
    const QString desc = row ? m_cursor->FieldValue("DESC_FOC").toString() : QString();
    if (m_desc->toPlainText() != desc)
        m_desc->setPlainText(desc);
    // findData gives -1 for a value outside 1..4, e.g. a null priority read as 0, which leaves the
    // box with no selection.
    m_priority->setCurrentIndex(row ? m_priority->findData(m_cursor->FieldValue("PRIORITY_FOC").toInt()) : -1);
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_keywords),
                       static_cast<QWidget *>(m_priority), static_cast<QWidget *>(m_desc)})
        w->setEnabled(row);
    m_showing = false;
}
