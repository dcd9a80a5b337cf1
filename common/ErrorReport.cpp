/*
 * Shows text in a modal critical box with one OK button, returning once it closes.
 */
#include "common/ErrorReport.h"
#include "common/ViewHelpers.h"

#include <QMessageBox>

void ShowErrorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tevaka"), text, QMessageBox::Ok);
    box.setObjectName("msgErrorReport");
    SetMessageBoxButtonTexts(box);
    box.exec();
}
