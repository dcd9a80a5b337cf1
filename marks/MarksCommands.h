#pragma once
#include <QObject>

class TfrmMain;
class TFavSutta;

// The main window's commands of personal marks: the important-sutta mark,
// passage capture (acFocusHighlight) and the passage organiser (acOrganization).
class TMarksCommands : public QObject
{
    Q_OBJECT
public:
    explicit TMarksCommands(TfrmMain *main);

    // Enabled exactly when the sutta view has a selection and the user database is open.
    void acFocusHighlightUpdate();
    // Writes the selection to the capture file and opens the passage dialog on a new row.
    void acFocusHighlightExecute();
    void acOrganizationUpdate();
    void acOrganizationExecute();

    // The captured HTML of a selection, already written to the capture file;
    // runs the dialog. Returns the dialog's result (-1 when none opened).
    int CaptureSelection(const QString &selectionHtml);

    TFavSutta *FavSutta = nullptr;

signals:
    // The passage dialog is about to open (tests answer it from here).
    void focusEditOpening(QWidget *dialog);

private:
    TfrmMain *m;
};
