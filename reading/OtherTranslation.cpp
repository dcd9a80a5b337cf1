/*
 * A top-level window that shows a sutta's alternative translation, one window per ID_TVC, found
 * again by object name among the top-level widgets. The constructor builds the actions, toolbar,
 * context menu and HTML view. Open sets the content afterwards, and the content is loaded only at
 * the first show. Printing exports the page to PDF asynchronously and passes the PDF to
 * PagePrinter, while m_printing refuses a second print as long as an export is running.
 */
#include "reading/OtherTranslation.h"
#include "common/HtmlView.h"
#include "common/ViewHelpers.h"
#include "data/dmTevaka.h"
#include "look/LanguageController.h"
#include "reading/PagePrinter.h"
#include "reading/SuttaPage.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QWebEnginePage>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

TfrmOtherTranslation::TfrmOtherTranslation(QWidget *owner) : QWidget(owner, Qt::Window)
{
    // A closed window is destroyed, so Find no longer returns it and Open creates a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

QString TfrmOtherTranslation::WindowName(int idTvc)
{
    return QStringLiteral("frmOtherTranslation") + QString::number(idTvc);
}

TfrmOtherTranslation *TfrmOtherTranslation::Find(int idTvc)
{
    // Only top-level widgets are searched, matched by exact object name; for example, ID_TVC 42
    // gives "frmOtherTranslation42".
    const QString name = WindowName(idTvc);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TfrmOtherTranslation *>(w); f && f->objectName() == name)
            return f;
    return nullptr;
}

TfrmOtherTranslation *TfrmOtherTranslation::Open(QWidget *owner, int idTvc, const QString &nameVie,
                                                 const QByteArray &content)
{
    if (TfrmOtherTranslation *open = Find(idTvc)) {
        // Found: only a minimised window comes back; it is not raised.
        if (open->isMinimized())
            open->showNormal();
        return open;
    }
    // The content is set before show because showEvent loads vOtherContent only on the first show;
    // content set after that needs a LoadOtherContent call.
    auto *f = new TfrmOtherTranslation(owner);
    f->setObjectName(WindowName(idTvc));
    f->setWindowTitle(nameVie.trimmed() + QString::fromUtf8(" - Bản dịch khác..."));
    f->vOtherContent = content;
    f->show();
    return f;
}

void TfrmOtherTranslation::FormCreate()
{
    // Stays true until LoadOtherContent has loaded non-blank content.
    FIsStartPage = true;
    setWindowTitle(QString::fromUtf8("Bản dịch khác..."));
    setFont(QFont("Segoe UI", 10));
    resize(834, 602);
    // Centres the 834×602 window on the primary screen's available area; with no screen it keeps
    // its default position.
    if (const QScreen *screen = QApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }

    // Each action gets a theme icon and an object name, and is added to the window itself so that
    // its shortcut reaches this window.
    auto action = [this](const char *name, const QString &caption, const char *icon) {
        auto *a = new QAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption, this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    acFindDialog = action("acFindDialog", QString::fromUtf8("Tìm..."), "edit-find");
    acFindDialog->setShortcut(QKeySequence("Ctrl+F"));
    acCopy = action("acCopy", "Copy", "edit-copy");
    acCopy->setShortcut(QKeySequence("Ctrl+C"));
    acSelectAll = action("acSelectAll", "Select All", "edit-select-all");
    acSelectAll->setShortcut(QKeySequence("Ctrl+A"));
    acPrint = action("acPrint", "In...", "document-print");
    acPrintPreview = action("acPrintPreview", QString::fromUtf8("Xem trước khi in"), "document-print-preview");
    acSave = action("acSave", QString::fromUtf8("Lưu..."), "document-save-as");
    acZoomIn = action("acZoomIn", QString::fromUtf8("Phóng to"), "format-font-size-more");
    acZoomOut = action("acZoomOut", QString::fromUtf8("Thu nhỏ"), "format-font-size-less");
    // These three shortcuts are scoped to this window.
    for (QAction *a : {acFindDialog, acCopy, acSelectAll})
        a->setShortcutContext(Qt::WindowShortcut);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barOther = new QToolBar(this);
    barOther->setObjectName("barOther");
    barOther->addAction(acFindDialog);
    barOther->addSeparator();
    barOther->addActions({acCopy, acSelectAll});
    barOther->addSeparator();
    barOther->addActions({acPrint, acPrintPreview, acSave});
    barOther->addSeparator();
    barOther->addActions({acZoomIn, acZoomOut});
    layout->addWidget(barOther);
    ebOtherContent = new THtmlView(this);
    ebOtherContent->setObjectName("ebOtherContent");
    layout->addWidget(ebOtherContent, 1);

    ppOtherContent = new QMenu(this);
    ppOtherContent->setObjectName("ppOtherContent");
    ppOtherContent->addAction(acFindDialog);
    ppOtherContent->addSeparator();
    ppOtherContent->addActions({acCopy, acSelectAll});
    ppOtherContent->addSeparator();
    ppOtherContent->addActions({acPrint, acPrintPreview, acSave, acZoomIn, acZoomOut});

    connect(acFindDialog, &QAction::triggered, ebOtherContent, &THtmlView::showFindBar);
    connect(acCopy, &QAction::triggered, ebOtherContent, &THtmlView::copy);
    connect(acSelectAll, &QAction::triggered, ebOtherContent, &THtmlView::selectAll);
    connect(acPrint, &QAction::triggered, this, &TfrmOtherTranslation::acPrintExecute);
    connect(acPrintPreview, &QAction::triggered, this, &TfrmOtherTranslation::acPrintPreviewExecute);
    connect(acSave, &QAction::triggered, ebOtherContent, &THtmlView::saveAs);
    // Its own zoom: nothing is stored.
    connect(acZoomIn, &QAction::triggered, this,
            [this] { ebOtherContent->setZoomPercent(ebOtherContent->zoomPercent() + 10); });
    connect(acZoomOut, &QAction::triggered, this,
            [this] { ebOtherContent->setZoomPercent(ebOtherContent->zoomPercent() - 10); });
    // Copy is enabled only while the view has selected text. It is checked on every selection
    // change, before the menu pops up and once at construction.
    auto copyUpdate = [this] { acCopy->setEnabled(!ebOtherContent->selectedText().isEmpty()); };
    connect(ebOtherContent->engineView(), &QWebEngineView::selectionChanged, this, copyUpdate);
    connect(ppOtherContent, &QMenu::aboutToShow, this, copyUpdate);
    connect(ebOtherContent, &THtmlView::contextMenuRequested, this,
            [this](const QPoint &globalPos) { ppOtherContent->popup(globalPos); });
    copyUpdate();
    // One section for the windows of every sutta (their names carry the ID_TVC).
    lcOtherTranslation = new TLanguageController(this, QStringLiteral("frmOtherTranslation"));
}

void TfrmOtherTranslation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The content loads once, at the first show; later shows, such as restoring from minimised,
    // reload nothing.
    if (!m_shown) {
        m_shown = true;
        LoadOtherContent();
    }
}

void TfrmOtherTranslation::LoadOtherContent()
{
    // Blank or whitespace-only content leaves the view empty and FIsStartPage true.
    if (vOtherContent.trimmed().isEmpty())
        return;
    // Without the data module, a static default settings record supplies the background colour and
    // margin width.
    static const TSettingsRecord defaults;
    const TSettingsRecord &s = frmTevakaDM ? *frmTevakaDM : defaults;
    ebOtherContent->setHostStyleSheet(SuttaPage::OtherStyleSheet(s.vBgColor, vOtherContent));
    ebOtherContent->loadHtml(SuttaPage::ComposeOtherPage(vOtherContent, vFontName, s.vMarginWidth));
    FIsStartPage = false;
}

void TfrmOtherTranslation::PrintTo(QPrinter *printer, std::function<void(bool)> done)
{
    // A request made while an export is running is refused at once, and done is told false.
    if (m_printing) {
        if (done)
            done(false);
        return;
    }
    m_printing = true;
    // The title, reference and today's date are captured now, so the header and footer show the
    // values from when printing was requested.
    const PagePrinter::Margins margins{windowTitle(), vReference, QDate::currentDate()};
    QPointer<TfrmOtherTranslation> self(this);
    // printToPdf returns at once. The callback runs later with the PDF bytes, laid out on the
    // printer's paper size with the fixed margins from ExportLayout.
    ebOtherContent->engineView()->page()->printToPdf(
        [self, printer, margins, done](const QByteArray &pdf) {
            bool ok = false;
            // If the window was destroyed in the meantime, nothing is printed and done still gets
            // false. An empty PDF also counts as a failure.
            if (self) {
                self->m_printing = false;
                ok = !pdf.isEmpty() && PagePrinter::Print(printer, pdf, margins);
            }
            if (done)
                done(ok);
        },
        PagePrinter::ExportLayout(*printer));
}

void TfrmOtherTranslation::acPrintExecute()
{
    if (m_printing)
        return;
    // The shared pointer keeps the printer alive until the asynchronous completion lambda that
    // captures it has run; the dialog only borrows it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(vInterfaceLang == 1 ? QStringLiteral("Print") : QStringLiteral("In"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer.get(), [printer, self = QPointer<TfrmOtherTranslation>(this)](bool ok) {
        if (!ok && self)
            QMessageBox::warning(self, self->windowTitle(),
                                 vInterfaceLang == 1 ? QStringLiteral("The page could not be printed.")
                                                     : QString::fromUtf8("Không in được trang này."));
    });
}

void TfrmOtherTranslation::acPrintPreviewExecute()
{
    if (m_printing)
        return;
    QPrintPreviewDialog dialog(this);
    dialog.setWindowTitle(vInterfaceLang == 1 ? QStringLiteral("Print preview") : QString::fromUtf8("Xem trước khi in"));
    // paintRequested expects its pages to be drawn before the slot returns, so a local event loop
    // waits for the export, with a 60-second timer as a cap.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        // The preview wants its pages now; the export is asynchronous.
        QEventLoop loop;
        PrintTo(printer, [&loop](bool) { loop.quit(); });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // The loop runs only while the export is pending; the completion callback or the timer
        // ends it.
        if (m_printing)
            loop.exec();
    });
    dialog.exec();
}
