#pragma once
#include <QByteArray>
#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFocusFields;
class THtmlView;
class TLanguageController;

// "Đánh dấu đoạn kinh cần chú ý": the modal dialog that shows a captured
// passage and asks for its title, priority, keywords and notes. Its fields
// write into the new row of qryFocus; OK saves the row, Cancel drops it.
class TfrmFocusEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFocusEdit(QWidget *owner);

    // The captured HTML (the capture file's lines, without the byte-order mark).
    QString vFocusS;
    // The capture file the passage is read from.
    QString vFocusFile;

    THtmlView *ebContentFocus;
    QLabel *lbNameFocus, *lbPriority, *lbKeyWord, *lbDesc;
    QLineEdit *edNameFocus, *edKeyWord;
    QComboBox *edPriority;
    QPlainTextEdit *mmDesc;
    QPushButton *btnOK, *btnCancel;
    QAction *acOK, *acCancel;

    void FormShow();
    void acOKExecute();
    void acCancelExecute();

    // The question before the close box drops a passage the reader typed into.
    static QString DiscardQuestion();

public slots:
    // The close box and Escape: Cancel, after asking when something was typed.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TFocusFields *m_fields;
    TLanguageController *m_language;
    QByteArray m_bytes; // the capture file as read when the dialog opened
    bool m_shown = false;
};
