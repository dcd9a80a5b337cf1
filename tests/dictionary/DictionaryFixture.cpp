/*
 * Builds the dictionary database the tests run against. Entries returns the headwords with their
 * dictionary codes and entry texts. Create writes them into a new PALIDICT.FDB in the given
 * folder. It first creates the database file, then opens a named connection and creates the
 * schema, then inserts one row per entry with SORT_NO following the list order. The connection
 * object lives in an inner scope so it is destroyed before its name is unregistered.
 */
#include "DictionaryFixture.h"
#include "DictionarySchema.h"
#include "data/Firebird.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace DictionaryFixture {

QList<Entry> Entries()
{
    // u spells out the UTF-8 decoding for literals that hold Vietnamese or Pāli letters.
    auto u = [](const char *s) { return QString::fromUtf8(s); };
    QList<Entry> e{
        {1, "dog", "@noun\r\n-chó"},
        {1, "dogma", "-giáo điều"},
        {1, "Dog Star", "-sao Thiên Lang"},
        {1, "mind", "-tâm+trí"},
        {1, "go", u("-đi")},
        {1, "cafe", u("-cà phê")},
        {1, "link", "<a href=\"https://example.org/x\">example</a>"},
        {2, u("tâm"), "-mind+heart"},
        {2, u("đi"), "-go"},
        {2, u("Đà Lạt"), "-Dalat"},
        {5, "dhamma", u("@nam tính\r\n-pháp+giáo pháp")},
        {5, "dhammacakka", u("-bánh xe pháp")},
        {5, u("saṁsāra"), u("-luân hồi")},
        {6, u("pháp"), "-dhamma"},
        {6, u("niết-bàn"), u("-nibbāna")},
        {7, "mind", "-mano+citta"},
        {7, "go", "-gacchati"},
        {8, "mano", "-mind"},
        {8, "dhamma", "*1 masc\r\n-teaching; nature"},
        {8, "Dhamma", "-the teaching (capitalised)"},
        {8, "ahaṁ", "-I"},
    };
    // The width 3 and the '0' fill pad each number, so i = 7 gives the headword "w007" with the
    // text "-word 7". The 400 rows follow the four earlier dictionary 8 rows.
    for (int i = 0; i < 400; ++i)
        e << Entry{8, QStringLiteral("w%1").arg(i, 3, 10, QChar('0')), QStringLiteral("-word %1").arg(i)};
    return e;
}

bool Create(const QString &appDir, const QList<Entry> &entries, QString *error)
{
    const QString path = appDir + "PALIDICT.FDB";
    // Removing any earlier file lets CreateDatabase start from nothing on each run.
    QFile::remove(path);
    QString why;
    // If the file cannot be created, no connection is opened and error receives the reason.
    if (!Firebird::CreateDatabase(path, &why)) {
        if (error)
            *error = why;
        return false;
    }
    bool ok = false;
    {
        QSqlDatabase db;
        // Both the open and the schema creation must succeed before any insert. Otherwise ok stays
        // false.
        if (Firebird::Open(db, "dictionary-fixture", path, &why) && DictionarySchema::Create(db, &why)) {
            QSqlQuery q(db);
            q.prepare("INSERT INTO DICT_ENTRY (DICT_TYPE, WORD_NAME, SORT_NO, WORD_TEXT) VALUES (?, ?, ?, ?)");
            ok = true;
            // The loop stops at the first failed insert and keeps that query's error text. SORT_NO
            // is i + 1, so the first entry is 1 and the list order becomes the dictionary's order.
            for (int i = 0; i < entries.size() && ok; ++i) {
                q.addBindValue(entries[i].dict);
                q.addBindValue(entries[i].word);
                q.addBindValue(i + 1);
                q.addBindValue(entries[i].content);
                ok = q.exec();
                if (!ok)
                    why = q.lastError().text();
            }
        }
        db.close();
    }
    // Qt expects every QSqlDatabase using a connection name to be gone before removeDatabase. The
    // inner block above ensures this for db.
    QSqlDatabase::removeDatabase("dictionary-fixture");
    if (error)
        *error = why;
    return ok;
}

} // namespace DictionaryFixture
