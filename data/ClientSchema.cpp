/*
 * Builds the user database file and keeps its sutta list complete. Create makes the file under a
 * temporary name and runs the table and index statements. It can fill SUTTA_LIST from a content
 * database, then flushes the file to disk and renames it into place. RemoveStaleTemporaries
 * deletes what an interrupted run left under the same naming pattern, and AddMissingSuttas
 * inserts, in one transaction, a row for each content sutta the list lacks. An environment
 * variable slows creation down and reports its progress, for tests.
 */
#include "data/ClientSchema.h"
#include "data/Firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ClientSchema {

// Run in this order; the index needs SUTTA_LIST to exist first.
static const char *const kTables[] = {
    "CREATE TABLE SUTTA_LIST ("
    " TVK_SUT INTEGER NOT NULL,"
    " TVC_SUT INTEGER NOT NULL,"
    " NAME_SUT_VIE VARCHAR(127),"
    " NAME_SUT_PAL VARCHAR(127),"
    " NAME_SUT_ENG VARCHAR(127),"
    " FAVOURITE_SUT SMALLINT DEFAULT 0,"
    " CONSTRAINT PK_SUTTA_LIST PRIMARY KEY (TVK_SUT, TVC_SUT))",
    "CREATE INDEX IX_SUTTA_LIST_TVC ON SUTTA_LIST (TVC_SUT)",
    "CREATE TABLE SUTTA_TEXT_FOCUS ("
    " ID_FOC INTEGER NOT NULL,"
    " NAME_FOC VARCHAR(127),"
    " TEXT_FOC BLOB SUB_TYPE 0,"
    " PRIORITY_FOC INTEGER,"
    " DESC_FOC VARCHAR(2047),"
    " TVK_SUT INTEGER,"
    " TVC_SUT INTEGER,"
    " DATETIME_FOC TIMESTAMP,"
    " KEYWORD_FOC VARCHAR(127),"
    " CONSTRAINT PK_SUTTA_TEXT_FOCUS PRIMARY KEY (ID_FOC))",
};

static const char kTemporaryInfix[] = ".new-";

// Test hook: TEVAKA_TEST_HOLD_CLIENT_CREATION_MS stretches the creation over
// that many milliseconds, spread over its steps, and reports its start and end
// on stderr, so a test can kill the program while the file is being made.
static int holdMilliseconds()
{
    // Read once and kept; 0 when unset or not a number, which turns both the hold and the reports
    // off.
    static const int ms = qEnvironmentVariableIntValue("TEVAKA_TEST_HOLD_CLIENT_CREATION_MS");
    return ms;
}

static void holdStep()
{
    if (holdMilliseconds() > 0)
        QThread::msleep(holdMilliseconds() / 4);
}

static void report(const char *what)
{
    if (holdMilliseconds() > 0) {
        fprintf(stderr, "client database: %s\n", what);
        fflush(stderr);
    }
}

// Forces a file (or a folder's entries) to the disk; errors are not fatal.
static void syncPath(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

static bool create(const QString &path, QSqlDatabase *content, QString *error)
{
    // QFileInfo::exists follows a symbolic link, so a link whose target is missing is caught by
    // the second test.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (error)
            *error = QStringLiteral("file exists: %1").arg(path);
        return false;
    }
    // Eight hexadecimal digits of a fresh UUID keep the temporaries of separate runs apart.
    const QString temp = path + kTemporaryInfix + QUuid::createUuid().toString(QUuid::Id128).left(8);
    report("creating");
    if (!Firebird::CreateDatabase(temp, error))
        return false;
    holdStep();
    // The connection name contains the temporary path, so it is unique to this creation.
    const QString name = "ClientSchema-" + temp;
    bool ok = true;
    {
        QSqlDatabase db;
        ok = Firebird::Open(db, name, temp, error);
        // The first failing statement stops the rest and leaves its message in error.
        for (const char *sql : kTables) {
            if (!ok)
                break;
            QSqlQuery q(db);
            if (!(ok = q.exec(QString::fromLatin1(sql))) && error)
                *error = q.lastError().text();
        }
        holdStep();
        if (ok && content)
            ok = AddMissingSuttas(db, *content, error) >= 0;
        holdStep();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Flushing the temporary before the rename means the final name never points at contents still
    // held in the cache.
    syncPath(temp);
    holdStep();
    // rename() does not replace a file that appeared meanwhile; link + unlink would
    // be stricter, but only this process (holding the folder's lock) makes the file.
    if (ok && !QFile::rename(temp, path)) {
        ok = false;
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2").arg(temp, path);
    }
    // On any failure the temporary is removed, so only a complete file ever bears the final name.
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
    // Syncing the folder makes the rename itself durable.
    syncPath(QFileInfo(path).absolutePath());
    report("created");
    return true;
}

bool Create(const QString &path, QString *error) { return create(path, nullptr, error); }

bool Create(const QString &path, QSqlDatabase &content, QString *error) { return create(path, &content, error); }

int RemoveStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    int removed = 0;
    const QStringList names = folder.entryList({info.fileName() + kTemporaryInfix + '*'},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (folder.remove(name))
            ++removed;
    return removed;
}

int AddMissingSuttas(QSqlDatabase &client, QSqlDatabase &content, QString *error)
{
    QString failure;
    auto fail = [&](const QSqlQuery &q) {
        failure = q.lastError().text();
        return -1;
    };
    auto run = [&]() -> int {
        QSet<qint64> present;
        QSqlQuery have(client);
        have.setForwardOnly(true);
        if (!have.exec("SELECT TVK_SUT, TVC_SUT FROM SUTTA_LIST"))
            return fail(have);
        while (have.next())
            present.insert(have.value(0).toLongLong() << 32 | have.value(1).toUInt());
        have.finish();

        QSqlQuery suttas(content);
        suttas.setForwardOnly(true);
        if (!suttas.exec("SELECT ID_TVK, ID_TVC, NAME_TVC_VIE, NAME_TVC_PAL, NAME_TVC_ENG FROM TEVAKA_CONTENT "
                         "ORDER BY ID_TVC"))
            return fail(suttas);
        QSqlQuery insert(client);
        bool prepared = false;
        int added = 0;
        while (suttas.next()) {
            if (present.contains(suttas.value(0).toLongLong() << 32 | suttas.value(1).toUInt()))
                continue;
            // Prepared only when the first missing row turns up, so a complete list prepares
            // nothing.
            if (!prepared && !(prepared = insert.prepare(
                                   "INSERT INTO SUTTA_LIST( TVK_SUT, TVC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, "
                                   "FAVOURITE_SUT ) VALUES( :TVK_SUT, :TVC_SUT, :NAME_SUT_VIE, :NAME_SUT_PAL, "
                                   ":NAME_SUT_ENG, 0 )")))
                return fail(insert);
            insert.bindValue(":TVK_SUT", suttas.value(0));
            insert.bindValue(":TVC_SUT", suttas.value(1));
            insert.bindValue(":NAME_SUT_VIE", suttas.value(2));
            insert.bindValue(":NAME_SUT_PAL", suttas.value(3));
            insert.bindValue(":NAME_SUT_ENG", suttas.value(4));
            if (!insert.exec())
                return fail(insert);
            ++added;
        }
        return added;
    };
    // One transaction: a refused row leaves the table as it was.
    if (!client.transaction()) {
        if (error)
            *error = client.lastError().text();
        return -1;
    }
    const int added = run();
    // A failed commit leaves failure empty, so the connection's own error is reported instead.
    if (added < 0 || !client.commit()) {
        if (failure.isEmpty())
            failure = client.lastError().text();
        client.rollback();
        if (error)
            *error = failure;
        return -1;
    }
    return added;
}

} // namespace ClientSchema
