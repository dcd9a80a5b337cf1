/*
 * Installs one translator loaded from FileName when the interface language is 0 and removes it for
 * any other value, keeping it in a function-local static between calls.
 */
#include "look/QtTranslation.h"
#include "common/AppGlobals.h"

#include <QCoreApplication>
#include <QTranslator>

namespace QtTranslation {

QString FileName() { return vAppPath + QStringLiteral("tevaka_qt_vi.qm"); }

static QTranslator *&installed()
{
    static QTranslator *translator = nullptr;
    return translator;
}

bool Apply(int interfaceLang)
{
    QTranslator *&current = installed();
    if (interfaceLang != 0) {
        if (current) {
            QCoreApplication::removeTranslator(current);
            delete current;
            current = nullptr;
        }
        return false;
    }
    // Already installed: the file is not loaded again, and the call still reports success.
    if (current)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(FileName())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current = translator;
    return true;
}

} // namespace QtTranslation
