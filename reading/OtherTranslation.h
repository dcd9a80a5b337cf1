#pragma once
#include <QByteArray>
#include <QWidget>
#include <functional>

class THtmlView;
class QAction;
class QPrinter;
class QMenu;
class QToolBar;
class TLanguageController;

// A sutta's alternative Vietnamese translation in a window of its own, beside
// the main window. One window per sutta, found again by its name.
class TfrmOtherTranslation : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmOtherTranslation(QWidget *owner);

    // The window's name for a sutta: "frmOtherTranslation" and its ID_TVC.
    static QString WindowName(int idTvc);
    // The open window of that name, or null.
    static TfrmOtherTranslation *Find(int idTvc);
    // Restores the sutta's window when there is one, else creates and shows it.
    static TfrmOtherTranslation *Open(QWidget *owner, int idTvc, const QString &nameVie, const QByteArray &content);

    QByteArray vOtherContent;
    QString vReference; // the sutta's reference, printed in the page footer
    bool FIsStartPage = true;

    THtmlView *ebOtherContent;
    QToolBar *barOther;
    QMenu *ppOtherContent;
    QAction *acFindDialog, *acCopy, *acSelectAll, *acPrint, *acPrintPreview, *acSave, *acZoomIn, *acZoomOut;

    TLanguageController *lcOtherTranslation;

    void LoadOtherContent();
    // Prints with the header (window title, "Page x of y") and the footer
    // (reference, date): with the print dialog, or the preview.
    void acPrintExecute();
    void acPrintPreviewExecute();
    // The same, straight into printer (no dialog); done gets the outcome.
    void PrintTo(QPrinter *printer, std::function<void(bool ok)> done);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    bool m_shown = false;
    bool m_printing = false;
};
