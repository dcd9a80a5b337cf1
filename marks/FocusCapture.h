#pragma once
#include <QByteArray>
#include <QString>

// The capture file "tmpfocus.html": the hand-over of a marked passage between
// the sutta view, the passage dialog and the database.
namespace FocusCapture {

inline constexpr const char *kFileName = "tmpfocus.html";

// The head up to the font tag, the selection's markup, and the closing lines.
QString CaptureText(const QString &selectionHtml);
// The file's bytes: the UTF-8 byte-order mark, then every line of text (line
// breaks CR LF, CR or LF) ended by CR LF, the last one too.
QByteArray FileBytes(const QString &text);
// The text of the file's bytes: UTF-8 without the byte-order mark.
QString FileText(const QByteArray &bytes);
// Writes the bytes to path through a temporary file; false with a message.
bool WriteFile(const QString &path, const QByteArray &bytes, QString *error);
// The default title of a passage: the first 63 characters of its plain text.
QString DefaultTitle(const QByteArray &bytes);

} // namespace FocusCapture
