#pragma once
#include <QIcon>
#include <QString>

class QWidget;

namespace Marks {

// The Vietnamese or English text by the interface language.
QString tx(const char *vietnamese, const char *english);

// The program's report of an error nothing else handles: a box with the
// error's text.
void ReportError(const QString &text, QWidget *parent = nullptr);

// A button or list icon by its breeze name.
QIcon Icon(const char *name);

// The style sheet beneath a passage page: the reader's page colour, and on a
// system colour the skin's text colour, as the sutta view has them.
QString PassageStyleSheet();

} // namespace Marks
