/*
 * Small shared helpers for the marks code: choosing interface text, showing error boxes, loading
 * theme icons and building the passage page's style sheet.
 */
#include "marks/MarksText.h"
#include "settings/SettingsRecord.h"
#include "common/ViewHelpers.h"
#include "data/dmTevaka.h"
#include "reading/SuttaPage.h"

#include <QGuiApplication>
#include <QPalette>

#include <QMessageBox>

namespace Marks {

QString tx(const char *vietnamese, const char *english)
{
    // Any language value other than 1 gives the Vietnamese text; both strings are read as UTF-8.
    return QString::fromUtf8(vInterfaceLang == 1 ? english : vietnamese);
}

void ReportError(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tevaka"), text, QMessageBox::Ok, parent);
    box.setObjectName("msgError");
    box.exec();
}

QIcon Icon(const char *name)
{
    // The program keeps the breeze theme that suits the skin current (look/IconTheme).
    return QIcon::fromTheme(QString::fromLatin1(name));
}

QString PassageStyleSheet()
{
    // Without the data module, a default-constructed settings record supplies the background
    // colour.
    const quint32 bg = frmTevakaDM ? frmTevakaDM->vBgColor : TSettingsRecord().vBgColor;
    return SuttaPage::HostStyleSheet(ColorToHTML(bg)) + SuttaPage::SystemTextColorRule(bg);
}

} // namespace Marks
