#pragma once
#include <QString>
#include <QStringView>

// The program's one "fold" of text for comparisons a reader makes without
// diacritics: canonical decomposition, combining marks dropped, đ/Đ read as d,
// lower case. "Niết-bàn" folds to "niết-bàn" → "niet-ban"; "Evaṁ" to "evam".
// Used by the tree's name filter, the diacritic-blind sutta search and the
// dictionary's spelling variants, so all three agree on what "the same" means.

// Appends the fold of one code point to out (nothing for a combining mark,
// sometimes more than one unit, e.g. a ligature's decomposition).
void AppendFolded(char32_t codePoint, QString &out);

// The fold of a whole text.
QString FoldText(QStringView text);
