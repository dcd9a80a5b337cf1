/*
 * Builds the per-test environment for the Dhammapada tests. Once per process, a copy of the sample
 * TEVAKA.FDB gets verses 4 to 423 inserted. Each Start then copies it, with the other sample
 * databases and the language and skin files, into a fresh TestHome before creating the data
 * modules. Stop undoes this in reverse order. The static helpers run queries on
 * frmTevakaDM->dbTevaka, so they work only between Start and Stop.
 */
#include "DhammapadaFixture.h"
#include "common/AppGlobals.h"
#include "data/Firebird.h"
#include "look/LanguageManager.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Verses 4 to 423 written into a content database file.
static bool completeVerses(const QString &path)
{
    bool ok = false;
    {
        QSqlDatabase db;
        QString error;
        if (!Firebird::Open(db, "fixtureVerses", path, &error)) {
            qWarning() << error;
            return false;
        }
        QSqlQuery insert(db);
        // If prepare fails, ok is false, the loop never runs and the function returns false.
        ok = insert.prepare("INSERT INTO PHAP_CU (NO_PHC, NO_CHAPTER, CONTENT_PHC, CONTENT_PHC_PALI, CONTENT_PHC_ENG, "
                            "CHAPTER_PHC, CHAPTER_PHC_PALI, CHAPTER_PHC_ENG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // The loop stops at the first failed insert, leaving ok false.
        for (int no = 4; ok && no <= 423; ++no) {
            // Twenty verses per chapter from chapter 3: verse 4 gives 3, 23 gives 3, 24 gives 4,
            // 423 gives 3 + 419/20 = 23.
            const int chapter = 3 + (no - 4) / 20;
            // The eight values are bound in the column order of the INSERT.
            for (const QVariant &v : {QVariant(no), QVariant(chapter),
                                      QVariant(QString::fromUtf8("Kệ số %1,\nlời Việt.").arg(no)),
                                      QVariant(QStringLiteral("Gāthā %1,\npāḷi.").arg(no)),
                                      QVariant(QStringLiteral("Verse %1,\nin English.").arg(no)),
                                      QVariant(QString::fromUtf8("Phẩm %1").arg(chapter)),
                                      QVariant(QStringLiteral("Vagga %1").arg(chapter)),
                                      QVariant(QStringLiteral("Chapter %1").arg(chapter))})
                insert.addBindValue(v);
            ok = insert.exec();
            if (!ok)
                qWarning() << insert.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixtureVerses");
    return ok;
}

bool TDhammapadaFixture::Start()
{
    // The completed content database is made once per test process.
    static QTemporaryDir prepared;
    static bool ready = false;
    const QString completed = prepared.path() + "/TEVAKA.FDB";
    // ready is set only after every step succeeds, so a failed preparation is tried again on the
    // next Start.
    if (!ready) {
        if (!QFile::copy(sampleDatabaseDir() + "/TEVAKA.FDB", completed))
            return false;
        // The copy is made owner-writable so the inserts can be written to it.
        QFile(completed).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!completeVerses(completed))
            return false;
        ready = true;
    }
    home = std::make_unique<TestHome>();
    // Called only after the TestHome exists.
    InitAppPath();
    // The completed database replaces the sample TEVAKA.FDB in the home's program folder.
    if (!home->copySampleDatabases(false, true, true) || !QFile::copy(completed, home->appDir() + "TEVAKA.FDB"))
        return false;
    QFile(home->appDir() + "TEVAKA.FDB").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The results of the language and skin copies are not checked.
    QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"), home->appDir() + "English.lng");
    QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/AllSkins.skinres"), home->appDir() + "AllSkins.skinres");
    modules = std::make_unique<TDataModules>();
    return modules->Create();
}

void TDhammapadaFixture::Stop()
{
    // The interface language is reset while the modules still exist.
    SetInterfaceLanguage(0);
    // Modules go before home, so they are torn down while the home folder still exists.
    modules.reset();
    home.reset();
}

bool TDhammapadaFixture::Exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(frmTevakaDM->dbTevaka);
    if (!query.prepare(sql))
        return false;
    // Values bind positionally to the ? placeholders in order. The result is false if either
    // prepare or exec fails.
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

void TDhammapadaFixture::SetInterfaceLanguage(int lang)
{
    TLanguageManager &languages = LangManager();
    languages.SetDefaultLanguageID(1066);
    languages.ScanForLangFiles(vAppPath, "*.lng");
    // lang 1 selects ID 1033, and any other value selects 1066.
    languages.SetLanguageID(lang == 1 ? 1033 : 1066);
    vInterfaceLang = lang;
}

QByteArray TDhammapadaFixture::Voice(int no)
{
    QSqlQuery query(frmTevakaDM->dbTevaka);
    query.prepare("SELECT VOICE_PALI FROM PHAP_CU WHERE NO_PHC = ?");
    query.addBindValue(no);
    // Empty when the query fails or no verse has that number.
    return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray();
}
