/*
 * Turns rows of PHAP_CU in the content database into TVerse values. The file also formats a
 * verse's reference, draws random verse numbers and sizes verse labels to their text.
 */
#include "dhammapada/Verse.h"
#include "data/dmTevaka.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

TVerse ReadVerse(const QSqlQuery &query)
{
    const QSqlRecord r = query.record();
    TVerse v;
    v.NO_PHC = r.value("NO_PHC").toInt();
    v.NO_CHAPTER = r.value("NO_CHAPTER").toInt();
    v.CONTENT_PHC = r.value("CONTENT_PHC").toString();
    v.CONTENT_PHC_PALI = r.value("CONTENT_PHC_PALI").toString();
    v.CONTENT_PHC_ENG = r.value("CONTENT_PHC_ENG").toString();
    v.CHAPTER_PHC = r.value("CHAPTER_PHC").toString();
    v.CHAPTER_PHC_PALI = r.value("CHAPTER_PHC_PALI").toString();
    v.CHAPTER_PHC_ENG = r.value("CHAPTER_PHC_ENG").toString();
    // Queries that do not select VOICE_PALI, such as the popup's kGetPCSQL, leave the recording
    // empty.
    if (r.indexOf("VOICE_PALI") >= 0)
        v.VOICE_PALI = r.value("VOICE_PALI").toByteArray();
    return v;
}

bool ReadOneVerse(const QString &sql, int no, TVerse &verse)
{
    // Without the data module or an open database, the call fails and verse is left untouched.
    if (!frmTevakaDM || !frmTevakaDM->dbTevaka.isOpen())
        return false;
    QSqlQuery query(frmTevakaDM->dbTevaka);
    // Only the first row is read, so a forward-only query is enough.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    // The statement must use the placeholder :NO_PHC.
    query.bindValue(":NO_PHC", no);
    if (!query.exec() || !query.next())
        return false;
    verse = ReadVerse(query);
    return true;
}

QString VerseReference(const TVerse &verse, int interfaceLang)
{
    // The value 1 selects English; any other value gives the Vietnamese form.
    if (interfaceLang == 1)
        return QStringLiteral("(Dhammapada %1, %2)").arg(verse.NO_PHC).arg(verse.CHAPTER_PHC_ENG);
    return QString::fromUtf8("(Pháp cú %1, %2)").arg(verse.NO_PHC).arg(verse.CHAPTER_PHC);
}

int RandomVerse(int from, int to)
{
    if (to <= from)
        return from;
    // bounded excludes its upper bound: RandomVerse(5, 8) yields 5, 6 or 7.
    return QRandomGenerator::global()->bounded(from, to);
}

void FitVerseLabel(QLabel *label, int maxWidth)
{
    label->setWordWrap(false);
    // The label is first measured on one line. If that is wider than maxWidth, for example 400
    // against 260, it wraps at maxWidth and takes the height the wrapped text needs.
    label->adjustSize();
    if (label->width() > maxWidth) {
        label->setWordWrap(true);
        label->resize(maxWidth, label->heightForWidth(maxWidth));
    }
}
