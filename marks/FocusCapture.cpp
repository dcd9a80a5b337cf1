/*
 * Builds, stores and reads back the capture file of a marked passage. CaptureText wraps the
 * selection's markup in a fixed HTML frame, FileBytes makes BOM-led UTF-8 with CR LF lines,
 * WriteFile stores it, and FileText and DefaultTitle read bytes back.
 */
#include "marks/FocusCapture.h"
#include "common/ViewHelpers.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace FocusCapture {

static const char kBom[] = "\xEF\xBB\xBF";

QString CaptureText(const QString &selectionHtml)
{
    static const QString head = QStringLiteral(
        "<HTML>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r<body>\r"
        "<blockquote>\r<font face = \"Segoe UI\">");
    static const QString tail = QStringLiteral("\r</font>\r</blockquote>\r</body>\r</head>\r</HTML>");
    return head + selectionHtml + tail;
}

QByteArray FileBytes(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QByteArray bytes(kBom);
    // "a\rb" gives BOM + "a\r\nb\r\n". A trailing break adds an empty line, so "a\n" ends
    // "a\r\n\r\n".
    for (const QString &line : text.split(breaks))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString FileText(const QByteArray &bytes)
{
    // The three BOM bytes are dropped only when present.
    return QString::fromUtf8(bytes.startsWith(kBom) ? bytes.mid(3) : bytes);
}

bool WriteFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a failed step leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString DefaultTitle(const QByteArray &bytes)
{
    QString title = HTMLStripTags(FileText(bytes)).left(63);
    // 63 UTF-16 units can end inside a surrogate pair. The title then keeps 62.
    if (!title.isEmpty() && title.back().isHighSurrogate())
        title.chop(1); // never half a character
    return title;
}

} // namespace FocusCapture
