/*
 * Wires the main window's passage-capture and organiser commands to the user database cursor
 * qryFocus. The constructor connects the actions and refreshes their enabled state whenever the
 * sutta view's selection changes or its context menu opens. Capture takes two hops: the view
 * returns the selection's HTML asynchronously, then a queued call runs CaptureSelection.
 * CaptureSelection writes the capture file, settles any pending edit on qryFocus, inserts a row
 * tied to the current sutta and runs the edit dialog modally. Only one organiser window is kept,
 * found again by object name among the main window's children.
 */
#include "marks/MarksCommands.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "marks/FavSutta.h"
#include "marks/FocusCapture.h"
#include "marks/FocusEdit.h"
#include "marks/FocusHighlight.h"
#include "marks/MarksText.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QWebEngineView>

using Marks::tx;

// True only when the client data module exists, reports itself open and has a qryFocus cursor;
// every command here checks it before touching qryFocus.
static bool clientsOpen() { return frmClientsDM && frmClientsDM->vIsOKClients && frmClientsDM->qryFocus; }

TMarksCommands::TMarksCommands(TfrmMain *main) : QObject(main), m(main)
{
    setObjectName("MarksCommands");
    FavSutta = new TFavSutta(main);
    connect(m->acFocusHighlight, &QAction::triggered, this, &TMarksCommands::acFocusHighlightExecute);
    connect(m->acOrganization, &QAction::triggered, this, &TMarksCommands::acOrganizationExecute);
    connect(m->ebContent->engineView(), &QWebEngineView::selectionChanged, this,
            &TMarksCommands::acFocusHighlightUpdate);
    connect(m->ppContent, &QMenu::aboutToShow, this, &TMarksCommands::acFocusHighlightUpdate);
    m->acFocusHighlight->setIcon(Marks::Icon("bookmark-new"));
    m->btnFocusHighlight->setIcon(Marks::Icon("bookmark-new"));
    m->btnFocusHighlight->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m->acOrganization->setIcon(Marks::Icon("bookmarks"));
    // The starting enabled states are set once here. After that, acFocusHighlightUpdate runs on
    // selection and menu signals, and acOrganizationUpdate runs only when called.
    FavSutta->acFavSuttaUpdate();
    acFocusHighlightUpdate();
    acOrganizationUpdate();
}

// All three conditions must hold: a selection that is not blank after trimming, an open client
// database and a current TVC above zero.
void TMarksCommands::acFocusHighlightUpdate()
{
    // A notice page (a folder, a sutta without text) belongs to no sutta a passage could be tied to.
    m->acFocusHighlight->setEnabled(!m->ebContent->selectedText().trimmed().isEmpty() && clientsOpen()
                                    && m->CurrentTVC() > 0);
}

void TMarksCommands::acOrganizationUpdate() { m->acOrganization->setEnabled(clientsOpen()); }

void TMarksCommands::acFocusHighlightExecute()
{
    // Checked again here because the selection or the database may have changed since the last
    // signal; a disabled action ends the command.
    acFocusHighlightUpdate();
    if (!m->acFocusHighlight->isEnabled())
        return;
    // The guard lets both the view's callback and the queued call detect that this object was
    // destroyed before the asynchronous result arrived. Empty HTML opens nothing.
    QPointer<TMarksCommands> self(this);
    m->ebContent->selectionHtml([self](const QString &html) {
        // The dialog runs its own event loop: not inside the view's callback,
        // where the engine would not load the dialog's page.
        if (self && !html.isEmpty())
            QMetaObject::invokeMethod(self, [self, html] { if (self) self->CaptureSelection(html); },
                                      Qt::QueuedConnection);
    });
}

int TMarksCommands::CaptureSelection(const QString &selectionHtml)
{
    // Every failure before the dialog opens returns -1. Each failure except a closed database is
    // reported in an error box.
    TSqlCursor *focus = clientsOpen() ? frmClientsDM->qryFocus : nullptr;
    if (!focus)
        return -1;
    // The selection becomes text and then bytes, which are written to the file under the
    // application path; the dialog gets the text that FileText reads back from those same bytes.
    const QString text = FocusCapture::CaptureText(selectionHtml);
    const QByteArray bytes = FocusCapture::FileBytes(text);
    const QString path = vAppPath + FocusCapture::kFileName;
    QString error;
    if (!FocusCapture::WriteFile(path, bytes, &error)) {
        Marks::ReportError(tx("Không ghi được tập tin %1: %2", "Cannot write the file %1: %2").arg(path, error), m);
        return -1;
    }
    // Edits pending in the organiser are saved before the new row starts.
    if (focus->state() == TSqlCursor::dsEdit && !focus->Post()) {
        Marks::ReportError(focus->LastError(), m);
        return -1;
    }
    if (!focus->Active() && !focus->Open()) {
        Marks::ReportError(focus->LastError(), m);
        return -1;
    }
    TfrmFocusEdit dialog(m);
    dialog.vFocusS = FocusCapture::FileText(bytes);
    dialog.vFocusFile = path;
    // The new row is tied to the sutta current in the main window through TVK_SUT and TVC_SUT
    // before the dialog is shown.
    focus->Insert();
    focus->SetFieldValue("TVK_SUT", m->CurrentTVK());
    focus->SetFieldValue("TVC_SUT", m->CurrentTVC());
    // Emitted after the row is set up and before exec, so a receiver sees the dialog already
    // filled in.
    emit focusEditOpening(&dialog);
    const int result = dialog.exec();
    if (focus->state() == TSqlCursor::dsInsert) // whatever closed the dialog, no half row stays behind
        focus->Cancel();
    return result;
}

void TMarksCommands::acOrganizationExecute()
{
    if (!clientsOpen()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tevaka"),
                        tx("Hệ thống dữ liệu chưa sẵn sàng!", "Client database is not open!"), QMessageBox::Ok);
        box.setObjectName("msgNotOpen");
        box.exec();
        return;
    }
    // An open organiser, found by its object name, is restored if minimised and otherwise left as
    // it is; no second one is created.
    if (auto *open = m->findChild<TfrmFocusHighlight *>("frmFocusHighlight")) {
        if (open->isMinimized())
            open->showNormal();
        return;
    }
    auto *organiser = new TfrmFocusHighlight(m);
    organiser->show();
}
