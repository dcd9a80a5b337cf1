#pragma once
#include <QByteArray>
#include <QString>

// A content database of 450 suttas for the search tests, written into a
// test's program folder as TEVAKA.FDB: 90 suttas in each of the five
// collections (ID_TVC 1–90 DN, 91–180 MN, … 361–450 KN), each under node 101
// of its collection, named "Kinh số N". Every sutta has a short text in each
// language; the suttas below carry the texts the tests look for.
namespace SearchFixture {

inline constexpr int kSuttaCount = 450;

// The text after "Start. " in sutta 52's English page, far longer than a sample.
QByteArray LongText();

// The stored HTML of a sutta in a language (0 Pāli, 1 Vietnamese, 2 English).
QByteArray Content(int idTvc, int lang);

bool CreateContentDatabase(const QString &appDir, QString *error = nullptr);

} // namespace SearchFixture
