#include "DhammapadaFixture.h"
#include "common/AppGlobals.h"
#include "look/LanguageManager.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

bool TDhammapadaFixture::Start()
{
    home = std::make_unique<TestHome>();
    InitAppPath();
    if (!home->copySampleDatabases())
        return false;
    QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"), home->appDir() + "English.lng");
    QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/AllSkins.skinres"), home->appDir() + "AllSkins.skinres");
    modules = std::make_unique<TDataModules>();
    if (!modules->Create())
        return false;
    QSqlQuery insert(modules->tevaka->dbTevaka);
    if (!insert.prepare("INSERT INTO PHAP_CU (NO_PHC, NO_CHAPTER, CONTENT_PHC, CONTENT_PHC_PALI, CONTENT_PHC_ENG, "
                        "CHAPTER_PHC, CHAPTER_PHC_PALI, CHAPTER_PHC_ENG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
        return false;
    for (int no = 4; no <= 423; ++no) {
        const int chapter = 3 + (no - 4) / 20;
        for (const QVariant &v : {QVariant(no), QVariant(chapter), QVariant(QString::fromUtf8("Kệ số %1,\nlời Việt.").arg(no)),
                                  QVariant(QStringLiteral("Gāthā %1,\npāḷi.").arg(no)),
                                  QVariant(QStringLiteral("Verse %1,\nin English.").arg(no)),
                                  QVariant(QString::fromUtf8("Phẩm %1").arg(chapter)),
                                  QVariant(QStringLiteral("Vagga %1").arg(chapter)),
                                  QVariant(QStringLiteral("Chapter %1").arg(chapter))})
            insert.addBindValue(v);
        if (!insert.exec()) {
            qWarning() << insert.lastError().text();
            return false;
        }
    }
    return true;
}

void TDhammapadaFixture::Stop()
{
    SetInterfaceLanguage(0);
    modules.reset();
    home.reset();
}

bool TDhammapadaFixture::Exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(frmTevakaDM->dbTevaka);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

void TDhammapadaFixture::SetInterfaceLanguage(int lang)
{
    TLanguageManager &languages = LangManager();
    languages.SetDefaultLanguageID(1066);
    languages.ScanForLangFiles(vAppPath, "*.lng");
    languages.SetLanguageID(lang == 1 ? 1033 : 1066);
    vInterfaceLang = lang;
}

QByteArray TDhammapadaFixture::Voice(int no)
{
    QSqlQuery query(frmTevakaDM->dbTevaka);
    query.prepare("SELECT VOICE_PALI FROM PHAP_CU WHERE NO_PHC = ?");
    query.addBindValue(no);
    return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray();
}
