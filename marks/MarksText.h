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

// A button or list icon of the breeze icon theme (the platform's theme first).
QIcon Icon(const char *name);

} // namespace Marks
