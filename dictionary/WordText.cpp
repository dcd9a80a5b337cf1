/*
 * Two text helpers working on UTF-16 code units: trimming everything up to U+0020 at both ends,
 * and lower-casing only ASCII capitals.
 */
#include "dictionary/WordText.h"

namespace WordText {

QString Trimmed(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString LowerLatin(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

} // namespace WordText
