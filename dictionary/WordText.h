#pragma once
#include <QString>

// Small text rules of the dictionary, shared by the window, the lookup and the formatter.
namespace WordText {

// Without leading and trailing blanks and control characters (everything up to U+0020).
QString Trimmed(const QString &s);

// The letters A to Z lower-cased, every other character unchanged.
QString LowerLatin(const QString &s);

} // namespace WordText
