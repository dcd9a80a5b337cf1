/*
 * Folds text for comparisons that ignore diacritics. FoldText decodes the text to code points and
 * passes each one to AppendFolded. AppendFolded lower-cases ASCII directly; for anything else it
 * decomposes the code point, drops combining marks, maps đ/Đ to d and appends each remaining part
 * in lower case.
 */
#include "common/TextFold.h"

#include <QChar>
#include <QList>

void AppendFolded(char32_t cp, QString &out)
{
    if (cp < 0x80) {                       // the common case, no table look-up
        out.append(QChar(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp));
        return;
    }
    if (cp == 0x0110 || cp == 0x0111) {    // Đ đ have no decomposition
        out.append(QLatin1Char('d'));
        return;
    }
    const QString decomposed = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
    for (const char32_t part : decomposed.toUcs4()) {
        switch (QChar::category(part)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        if (part == 0x0110 || part == 0x0111) {
            out.append(QLatin1Char('d'));
            continue;
        }
        const char32_t lower = QChar::toLower(part);
        // A lower-case form above U+FFFF takes two UTF-16 units, high surrogate first.
        if (QChar::requiresSurrogates(lower)) {
            out.append(QChar(QChar::highSurrogate(lower)));
            out.append(QChar(QChar::lowSurrogate(lower)));
        } else {
            out.append(QChar(char16_t(lower)));
        }
    }
}

QString FoldText(QStringView text)
{
    QString out;
    // Reserves room for one output unit per input unit; a decomposition can still make the result
    // grow past that.
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4())
        AppendFolded(cp, out);
    return out;
}
