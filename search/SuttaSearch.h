#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QSqlDatabase;

// What a sutta search finds and the pieces both of its ways share: the
// straightforward scan of the content table (every text re-read and stripped,
// as the search window was first written) and the fast search over the kept
// texts (SuttaTexts.h). Both must give the same rows and samples.
namespace SuttaSearch {

// Length of a sample, in UTF-16 units.
inline constexpr int kSampleLength = 127;

struct Row
{
    int idTvk = 0, idTvt = 0, idTvc = 0, numberTvc = 0;
    QString nameVie;
    QString sample;   // kSampleLength units of the plain text from the first occurrence
    int hitLength = 0; // units of the sample that are the occurrence itself
};

struct Result
{
    QList<Row> rows;
    int failed = 0; // suttas that could not be examined
};

// The content column of a reading language: 0 Pāli, 1 Vietnamese, 2 English.
const char *ContentColumn(int lang);

// text without leading and trailing blanks and control characters.
QString TrimQuery(const QString &text);

// A–Z turned to a–z, every other character as it is.
QString LowerAZ(const QString &text);

// Position of the first occurrence of q in t with only A–Z folded; -1 when none.
qsizetype IndexOfAZ(const QString &t, const QString &q);

// The search text as the diacritic-blind mode compares it: the shared fold,
// hyphens read as blanks.
QString FoldQuery(const QString &q);
// Hyphens as blanks in a text the shared fold produced.
bool IsHyphen(char32_t cp);

// Called before each sutta is examined, by both ways of searching and by the
// build of the kept texts; whatever it throws makes that sutta count as one
// that could not be searched. Empty in the program; tests set it.
extern std::function<void(int idTvc)> ExamineCheck;

// The straightforward search: reads every sutta of the content table in
// ID_TVC order, strips the reading language's text with HTMLStripTags and
// looks for q. progress(n) is called after the n-th sutta.
Result Scan(QSqlDatabase db, const QString &q, int lang, const std::function<void(int examined)> &progress = {});

// Finds a needle in UTF-8 text comparing A–Z as a–z (the needle is given with
// A–Z already lowered). Bytes of multi-byte characters never fold, so a hit
// always starts and ends on character boundaries.
class TFinder
{
public:
    // byteCounts, when given, says how often each byte (A–Z lowered) occurs
    // in the texts to be searched: the two rarest bytes of the needle then
    // pick the places worth a full comparison.
    explicit TFinder(const QByteArray &loweredNeedle, const quint64 *byteCounts = nullptr);
    // Offset of the first occurrence in [text, text + size); -1 when none.
    qsizetype find(const char *text, qsizetype size) const;
    // Whether the needle stands at p (with at least its length readable there).
    bool matchesAt(const char *p) const;

    qsizetype m_first = 0, m_second = 0; // offsets of the needle's filter bytes

private:
    QByteArray m_needle;
};

// How often each byte occurs in text, A–Z counted as a–z; added to counts.
void CountBytes(const QByteArray &text, quint64 *counts);

// UTF-16 length of a stretch of UTF-8 text.
qsizetype Utf16Length(const char *utf8, qsizetype size);
// The sample that starts at byte offset from of UTF-8 text: kSampleLength
// UTF-16 units (fewer at the end), cut exactly as QString::mid would.
QString SampleAt(const QByteArray &utf8, qsizetype from);

} // namespace SuttaSearch
