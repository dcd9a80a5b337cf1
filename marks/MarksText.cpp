#include "marks/MarksText.h"
#include "settings/SettingsRecord.h"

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
    if (!QIcon::hasThemeIcon(icon) && QIcon::themeName() != QLatin1String("breeze")) {
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
        if (!QIcon::hasThemeIcon(icon))
            QIcon::setThemeName(QStringLiteral("breeze"));
    }
    return QIcon::fromTheme(icon);
}

} // namespace Marks
