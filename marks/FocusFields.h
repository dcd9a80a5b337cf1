#pragma once
#include <QIcon>
#include <QObject>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TSqlCursor;

// The editable fields of a passage, bound to the current row of qryFocus:
// each edit writes into the row, each change of the row shows in the fields.
class TFocusFields : public QObject
{
    Q_OBJECT
public:
    // Widths of the columns the fields write into.
    static constexpr int NameWidth = 127, KeywordWidth = 127, DescWidth = 2047;

    TFocusFields(TSqlCursor *cursor, QLineEdit *name, QComboBox *priority, QLineEdit *keywords, QPlainTextEdit *desc,
                 QObject *parent);

    // The priority names (1 "Đặc biệt" .. 4 "Thấp") with their icons.
    static void FillPriorities(QComboBox *box);
    // The icon of a priority: none for 3 (normal) and values outside 1..4.
    static QIcon PriorityIcon(int priority);

    // Shows the current row's values in the fields.
    void Show();
    // True when the reader typed into a field since the row became current.
    bool Typed() const { return m_typed; }

private:
    TSqlCursor *m_cursor;
    QLineEdit *m_name, *m_keywords;
    QComboBox *m_priority;
    QPlainTextEdit *m_desc;
    bool m_showing = false;
    bool m_typed = false;
    bool m_writing = false;
};
