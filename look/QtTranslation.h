#pragma once
#include <QString>

// Qt's own dialogs (file, colour, print, print preview, page set-up, and the
// standard buttons) speak the interface language. Qt ships no Vietnamese,
// so the program carries its own translation file beside the executable,
// compiled from look/resources/tevaka_qt_vi.ts.
namespace QtTranslation {

QString FileName(); // vAppPath + "tevaka_qt_vi.qm"

// Installs the Vietnamese texts when interfaceLang is 0 and removes them for
// any other language. Returns whether they are installed afterwards (false
// also when the file is missing or unreadable: the dialogs then stay English).
bool Apply(int interfaceLang);

} // namespace QtTranslation
