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
    // Without a desktop session there is no icon theme that knows these names.
    const QString icon = QString::fromLatin1(name);
    const QString theme = QIcon::themeName();
    const bool ours = theme.isEmpty() || theme == QLatin1String("hicolor") || theme.startsWith(QLatin1String("breeze"));
    if (ours) {
        const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        QIcon::setThemeName(dark ? QStringLiteral("breeze-dark") : QStringLiteral("breeze"));
    }
    return QIcon::fromTheme(icon);
}

QString PassageStyleSheet()
{
    const quint32 bg = frmTevakaDM ? frmTevakaDM->vBgColor : TSettingsRecord().vBgColor;
    return SuttaPage::HostStyleSheet(ColorToHTML(bg)) + SuttaPage::SystemTextColorRule(bg);
}

} // namespace Marks
