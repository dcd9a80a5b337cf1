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
    // Without a desktop session the platform theme has none of these names.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    return QIcon::fromTheme(QString::fromLatin1(name));
}

} // namespace Marks
