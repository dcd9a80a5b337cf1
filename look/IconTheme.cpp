#include "look/IconTheme.h"

#include <QDir>
#include <QIcon>
#include <QPalette>
#include <QStandardPaths>

namespace IconTheme {

bool IsDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

static void EnsureSearchPaths()
{
    // The offscreen and minimal platforms give no icon search paths at all.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    bool changed = false;
    for (const QString &dir : dataDirs + QStringList {QStringLiteral("/usr/share")}) {
        const QString icons = QDir::cleanPath(dir + QStringLiteral("/icons"));
        if (!paths.contains(icons) && QDir(icons).exists()) {
            paths.append(icons);
            changed = true;
        }
    }
    if (changed)
        QIcon::setThemeSearchPaths(paths);
}

void ApplyFor(const QPalette &palette)
{
    EnsureSearchPaths();
    const QString name = QString::fromLatin1(IsDark(palette) ? Dark : Light);
    // breeze-dark inherits from breeze; names missing in both fall back to breeze.
    QIcon::setFallbackThemeName(QString::fromLatin1(Light));
    if (QIcon::themeName() != name)
        QIcon::setThemeName(name);
}

} // namespace IconTheme
