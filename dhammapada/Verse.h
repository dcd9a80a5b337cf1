#pragma once
#include <QByteArray>
#include <QString>

class QLabel;
class QSqlQuery;

// The Dhammapada has 423 verses, numbered from 1.
inline constexpr int kVerseCount = 423;

// One row of PHAP_CU.
struct TVerse
{
    int NO_PHC = 0;
    int NO_CHAPTER = 0;
    QString CONTENT_PHC;      // Vietnamese
    QString CONTENT_PHC_PALI;
    QString CONTENT_PHC_ENG;
    QString CHAPTER_PHC;      // Vietnamese chapter name
    QString CHAPTER_PHC_PALI;
    QString CHAPTER_PHC_ENG;
    QByteArray VOICE_PALI;    // mp3 bytes; empty without a recording
};

// The verse on the query's current row; VOICE_PALI only when the query reads it.
TVerse ReadVerse(const QSqlQuery &query);

// Reads verse number no from the content database; false when it cannot be read.
bool ReadOneVerse(const QString &sql, int no, TVerse &verse);

// "(Pháp cú 12, Phẩm Song Yếu)" or, in the English interface, "(Dhammapada 12, Pairs)".
QString VerseReference(const TVerse &verse, int interfaceLang);

// A uniformly drawn verse number with from <= v < to, or from when to is not
// above from. The generator is seeded by the system, so draws in quick
// succession differ (a clock-seeded one repeats within its clock tick).
int RandomVerse(int from, int to);

// Sizes a verse label to its text, wrapping it when wider than maxWidth.
void FitVerseLabel(QLabel *label, int maxWidth);
