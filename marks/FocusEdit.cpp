/*
 * Modal dialog for a newly captured passage, working on the current row of the shared qryFocus.
 * FormShow runs once, on first show: it reads the capture file named by vFocusFile, shows it, and
 * sets TEXT_FOC and a default NAME_FOC. The TFocusFields binding shows those values and writes
 * each edit back into the row. OK reads the file again, posts the row and accepts. Cancel and the
 * close box cancel the row, and the close box asks first when the reader typed something. vFocusS
 * and vFocusFile must be set before the first show, since FormShow reads them only then.
 */
#include "marks/FocusEdit.h"
#include "common/HtmlView.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "look/LanguageController.h"
#include "marks/FocusCapture.h"
#include "marks/FocusFields.h"
#include "marks/MarksText.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

using Marks::tx;

// Unlike the important-sutta cursor, this checks only that the data module exists, not
// vIsOKClients.
static TSqlCursor *focusCursor() { return frmClientsDM ? frmClientsDM->qryFocus : nullptr; }

TfrmFocusEdit::TfrmFocusEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("frmFocusEdit");
    setWindowTitle(QString::fromUtf8("Đánh dấu đoạn kinh cần chú ý"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font("Segoe UI");
    font.setPixelSize(13);
    setFont(font);
    resize(734, 462);

    ebContentFocus = new THtmlView(this);
    ebContentFocus->setObjectName("ebContentFocus");
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lbNameFocus = label("lbNameFocus");
    lbPriority = label("lbPriority");
    lbKeyWord = label("lbKeyWord");
    lbDesc = label("lbDesc");
    lbDesc->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edNameFocus = new QLineEdit(this);
    edNameFocus->setObjectName("edNameFocus");
    edPriority = new QComboBox(this);
    edPriority->setObjectName("edPriority");
    edPriority->setFixedWidth(121);
    TFocusFields::FillPriorities(edPriority);
    edKeyWord = new QLineEdit(this);
    edKeyWord->setObjectName("edKeyWord");
    mmDesc = new QPlainTextEdit(this);
    mmDesc->setObjectName("mmDesc");
    mmDesc->setFixedHeight(131);
    mmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmDesc->setTabChangesFocus(true);
    lbNameFocus->setBuddy(edNameFocus);
    lbPriority->setBuddy(edPriority);
    lbKeyWord->setBuddy(edKeyWord);
    lbDesc->setBuddy(mmDesc);

    acOK = new QAction(QString::fromUtf8("Đồ&ng ý"), this);
    acOK->setObjectName("acOK");
    acCancel = new QAction(QString::fromUtf8("&Bỏ qua"), this);
    acCancel->setObjectName("acCancel");
    btnOK = new QPushButton(this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName("btnCancel");
    // Each button mirrors its action: a click triggers the action, and a change of the action's
    // text is copied onto the button. With autoDefault off, neither button becomes the default
    // when it takes focus.
    for (auto [b, a, icon] : {std::tuple{btnOK, acOK, "dialog-ok"}, std::tuple{btnCancel, acCancel, "dialog-cancel"}}) {
        b->setFixedSize(90, 25);
        b->setText(a->text());
        b->setIcon(Marks::Icon(icon));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [b, a] { b->setText(a->text()); });
    }
    connect(acOK, &QAction::triggered, this, &TfrmFocusEdit::acOKExecute);
    connect(acCancel, &QAction::triggered, this, &TfrmFocusEdit::acCancelExecute);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(ebContentFocus, 0, 0, 1, 4);
    grid->setRowStretch(0, 1);
    grid->addWidget(lbNameFocus, 1, 0);
    grid->addWidget(edNameFocus, 1, 1);
    grid->addWidget(lbPriority, 1, 2);
    grid->addWidget(edPriority, 1, 3);
    grid->addWidget(lbKeyWord, 2, 0);
    grid->addWidget(edKeyWord, 2, 1, 1, 3);
    grid->addWidget(lbDesc, 3, 0);
    grid->addWidget(mmDesc, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    // The fields bind to the same cursor that FormShow and the OK and Cancel commands use, so the
    // values typed and the values set by the program meet in one row.
    m_fields = new TFocusFields(focusCursor(), edNameFocus, edPriority, edKeyWord, mmDesc, this);
    m_language = new TLanguageController(this);
    // The centring uses the size set by resize above, so resize has to come first.
    if (owner) // centred on the main window
        move(owner->window()->geometry().center() - rect().center());
}

QString TfrmFocusEdit::DiscardQuestion() { return tx("Bỏ đoạn kinh vừa đánh dấu?", "Discard this passage?"); }

void TfrmFocusEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show runs FormShow, so hiding and showing the dialog again neither rereads
    // the file nor resets what was typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmFocusEdit::FormShow()
{
    TSqlCursor *focus = focusCursor();
    // A blank vFocusS skips the loading, yet the view and the row take the file's bytes, not
    // vFocusS. When the file cannot be opened, m_bytes stays empty and the row is left untouched.
    if (!vFocusS.trimmed().isEmpty()) {
        QFile file(vFocusFile);
        if (file.open(QIODevice::ReadOnly)) {
            m_bytes = file.readAll();
            ebContentFocus->setHostStyleSheet(Marks::PassageStyleSheet());
            ebContentFocus->loadHtml(m_bytes);
            if (focus) {
                focus->SetFieldValue("TEXT_FOC", m_bytes);
                // This is a program write, so the cursor's fieldChanged makes the fields show the
                // default title at once.
                focus->SetFieldValue("NAME_FOC", FocusCapture::DefaultTitle(m_bytes));
            }
        }
    }
    lbNameFocus->setText(tx("Tiêu đề", "Title"));
    lbPriority->setText(tx("Mức quan tâm", "Priority"));
    lbKeyWord->setText(tx("Từ khóa", "Keywords"));
    lbDesc->setText(tx("Ghi chú", "Description"));
    // The labels get their text first and the fields are shown after, so the dialog opens with
    // every caption and value in place.
    m_fields->Show();
    edNameFocus->setFocus();
}

void TfrmFocusEdit::acOKExecute()
{
    // Without a cursor there is nothing to save. QDialog::reject closes the dialog without the
    // discard question.
    TSqlCursor *focus = focusCursor();
    if (!focus) {
        QDialog::reject();
        return;
    }
    QFile file(vFocusFile);
    // The file is read again, so changes made to it while the dialog was open are saved. If it
    // cannot be opened, the bytes read in FormShow are kept.
    if (file.open(QIODevice::ReadOnly))
        m_bytes = file.readAll();
    // A file gone since the dialog opened still leaves the passage as it was read then.
    if (!m_bytes.isEmpty())
        focus->SetFieldValue("TEXT_FOC", m_bytes);
    if (!focus->Post()) {
        // Stays open with everything typed, so the reader can try again or cancel.
        Marks::ReportError(focus->LastError(), this);
        return;
    }
    accept();
}

void TfrmFocusEdit::acCancelExecute()
{
    if (TSqlCursor *focus = focusCursor())
        focus->Cancel();
    // The base reject is called, not the override, since the override would ask again and call
    // back here.
    QDialog::reject();
}

void TfrmFocusEdit::reject()
{
    // Typed is reset whenever the cursor's current row changes, and program writes never set it.
    // So the default title alone never prompts the question.
    if (m_fields->Typed()) {
        QMessageBox box(QMessageBox::Question, tx("Thông báo", "Information"), DiscardQuestion(),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName("msgDiscard");
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    acCancelExecute();
}
