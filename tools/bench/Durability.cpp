/*
 * Tests the user database against crashes. The parent creates a scratch client database and seeds
 * kSuttas SUTTA_LIST rows. Each round it restarts this program as a child that saves new passages,
 * note edits and favourite toggles through the client data module, printing a begin line before
 * each save and a confirm line once Post returns. The parent turns those lines into the values
 * each row may hold, kills the child with SIGKILL at a random moment, then opens the file alone,
 * counts confirmed values that are missing and resets its expectations to what the database holds.
 */
#include "tools/bench/Durability.h"
#include "common/AppGlobals.h"
#include "data/ClientCursors.h"
#include "data/ClientSchema.h"
#include "data/Firebird.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <csignal>

namespace {

constexpr int kSuttas = 8; // SUTTA_LIST rows the child toggles (TVC_SUT 1..8)

void say(const QString &line)
{
    QTextStream out(stdout);
    out << line << '\n';
    out.flush(); // the parent must see it the moment the save returned
}

// Close comes first so the cursor reopens with the new statement and TVC_SUT parameter. It is
// false when the open fails or no row has that TVC_SUT.
bool openFav(TSqlCursor &fav, int tvc)
{
    fav.Close();
    fav.SelectSQL = QString::fromLatin1(ClientCursors::kFavSelectSQL) + QStringLiteral(" WHERE ")
                    + QString::fromLatin1(ClientCursors::kFavWhere);
    fav.SetParam("TVC_SUT", tvc);
    return fav.Open() && !fav.IsEmpty();
}

// What the parent knows of one row: the value last confirmed, and the value
// of a save begun but not confirmed (either may be what the kill left).
struct Expected
{
    QString confirmed, inflight;
    // An empty inflight means no save is pending, so only the confirmed value passes. Example:
    // confirmed "0" with inflight "1" accepts both; after "C F 3 1" only "1" passes.
    bool Accepts(const QString &v) const { return v == confirmed || (!inflight.isEmpty() && v == inflight); }
};

} // namespace

// Returns only when a step fails, with a code from 3 to 9 naming that step; otherwise it saves
// until killed. TEVAKA_HOME is set before InitAppPath so the data module opens the scratch
// database.
int DurabilityChild(const QString &folder, const QString &run)
{
    qputenv("TEVAKA_HOME", folder.toUtf8());
    InitAppPath();
    TfrmClientsDM dm;
    frmClientsDM = &dm;
    dm.DataModuleCreate(nullptr);
    if (!dm.vIsOKClients)
        return 3;
    TSqlCursor &focus = *dm.qryFocus;
    TSqlCursor &fav = *dm.qryFavSutta;
    if (!focus.Open())
        return 4;
    // Passages saved by earlier children are read here, so edits can reach them as well as this
    // run's own inserts.
    QStringList keywords;
    for (int r = 0; r < focus.RecordCount(); ++r)
        keywords << focus.Row(r).value("KEYWORD_FOC").toString();
    say("READY");
    QRandomGenerator *rnd = QRandomGenerator::global();
    for (int n = 0;; ++n) {
        const QString token = QStringLiteral("%1-%2").arg(run).arg(n);
        // With no passage to edit, the save is an insert; otherwise insert, edit and toggle each
        // have a one-in-three chance.
        const int op = keywords.isEmpty() ? 0 : rnd->bounded(3);
        if (op == 0) { // a new passage
            // The begin line goes out before Insert, so a kill during the save leaves it as the
            // parent's pending insert.
            say("B I " + token);
            focus.Insert();
            focus.SetFieldValue("TVK_SUT", 1);
            focus.SetFieldValue("TVC_SUT", 1 + rnd->bounded(kSuttas));
            focus.SetFieldValue("NAME_FOC", "passage " + token);
            focus.SetFieldValue("TEXT_FOC", QByteArray("\xEF\xBB\xBF<HTML>\r\n<p>") + token.toUtf8() + "</p>\r\n</HTML>\r\n");
            focus.SetFieldValue("KEYWORD_FOC", token);
            focus.SetFieldValue("DESC_FOC", token);
            if (!focus.Post())
                return 5;
            keywords << token;
            say("C I " + token);
        } else if (op == 1) { // an edit: the passage gets a new id and notes
            const QString k = keywords.at(rnd->bounded(int(keywords.size())));
            if (!focus.Locate("KEYWORD_FOC", k))
                return 6;
            say("B E " + k + ' ' + token);
            focus.SetFieldValue("DESC_FOC", token);
            if (!focus.Post())
                return 7;
            say("C E " + k + ' ' + token);
        } else { // a favourite toggle
            const int tvc = 1 + rnd->bounded(kSuttas);
            if (!openFav(fav, tvc))
                return 8;
            const int value = fav.FieldValue("FAVOURITE_SUT").toInt() == 1 ? 0 : 1;
            say(QStringLiteral("B F %1 %2").arg(tvc).arg(value));
            fav.SetFieldValue("FAVOURITE_SUT", value);
            if (!fav.Post())
                return 9;
            say(QStringLiteral("C F %1 %2").arg(tvc).arg(value));
        }
    }
}

// Returns 0 only when nothing is lost, every child started, every read succeeded and all requested
// rounds ran. The four figures go to standard output.
int BenchDurability(int kills)
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QString error;
    if (!ClientSchema::Create(folder + "TEVAKACLIENT.FDB", &error)) {
        QTextStream(stderr) << "durability: " << error << '\n';
        return 1;
    }
    const QString connection = QStringLiteral("durability-check");
    // The QSqlDatabase lives in an inner block so no handle remains when removeDatabase drops the
    // named connection, which every call reuses.
    auto withDatabase = [&](const std::function<bool(QSqlDatabase &)> &work) {
        bool ok = false;
        {
            QSqlDatabase db;
            if (Firebird::Open(db, connection, folder + "TEVAKACLIENT.FDB", &error)) {
                ok = work(db);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    };
    // Rows 1..kSuttas with FAVOURITE_SUT 0 match the "0" each favourites entry starts with, and
    // give the child's toggles rows to find.
    withDatabase([](QSqlDatabase &db) {
        QSqlQuery q(db);
        for (int tvc = 1; tvc <= kSuttas; ++tvc)
            q.exec(QStringLiteral("insert into SUTTA_LIST (TVK_SUT, TVC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, "
                                  "FAVOURITE_SUT) values (1, %1, 'Kinh %1', 'Sutta %1', 0)")
                       .arg(tvc));
        return true;
    });

    QSet<QString> inserted;                      // confirmed new passages (by keyword)
    QString insertInflight;
    QHash<QString, Expected> notes;              // keyword -> DESC_FOC
    QHash<int, Expected> favourites;             // TVC_SUT -> FAVOURITE_SUT
    for (int tvc = 1; tvc <= kSuttas; ++tvc)
        favourites[tvc].confirmed = "0";
    // confirmed counts confirm lines; lost counts rows whose stored value no expectation accepts;
    // done counts rounds whose child ended.
    int confirmed = 0, lost = 0, done = 0;
    bool opens = true;
    QRandomGenerator *rnd = QRandomGenerator::global();

    for (int k = 0; k < kills; ++k) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({"durability-child", folder, QStringLiteral("r%1").arg(k)});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        if (!child.waitForStarted(10000)) {
            opens = false;
            break;
        }
        QByteArray pending;
        // Lines with fewer than three fields, READY among them, are ignored. Example: "C E r0-3
        // r1-7" sets notes["r0-3"].confirmed to "r1-7" and clears its inflight.
        auto handle = [&](const QByteArray &raw) {
            const QStringList f = QString::fromUtf8(raw).split(' ');
            if (f.size() < 3)
                return;
            const bool begun = f[0] == "B";
            if (f[1] == "I") {
                if (begun) {
                    insertInflight = f[2];
                } else {
                    inserted.insert(f[2]);
                    notes[f[2]] = {f[2], QString()};
                    insertInflight.clear();
                    ++confirmed;
                }
            } else if ((f[1] == "E" || f[1] == "F") && f.size() >= 4) {
                // Favourites are keyed by TVC_SUT but hold their values as text, matching the
                // strings read back from the database.
                Expected &e = f[1] == "E" ? notes[f[2]] : favourites[f[2].toInt()];
                if (begun) {
                    e.inflight = f[3];
                } else {
                    e.confirmed = f[3];
                    e.inflight.clear();
                    ++confirmed;
                }
            }
        };
        // Only whole lines are handled; a trailing partial line stays in pending until the rest
        // arrives.
        auto drain = [&] {
            pending += child.readAllStandardOutput();
            for (int nl = pending.indexOf('\n'); nl >= 0; nl = pending.indexOf('\n')) {
                handle(pending.left(nl));
                pending.remove(0, nl + 1);
            }
        };
        // Wait for the child to be ready, then let it save for a random while.
        QElapsedTimer t;
        t.start();
        while (!pending.contains("READY") && child.state() == QProcess::Running && t.elapsed() < 20000) {
            child.waitForReadyRead(100);
            pending += child.readAllStandardOutput();
        }
        // Drops the READY line. When READY never came, indexOf gives -1 and nothing is removed.
        pending.remove(0, pending.indexOf('\n') + 1);
        // The child lives 30 to 429 ms after READY, so kills land at varied points within saves.
        const int lifetime = 30 + rnd->bounded(400);
        t.restart();
        while (t.elapsed() < lifetime && child.state() == QProcess::Running) {
            child.waitForReadyRead(5);
            drain();
        }
        // Only a child still running is killed; one that stopped with an error code has already
        // exited.
        if (child.state() == QProcess::Running)
            ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        // Lines still in the pipe count too, including a confirm written just before the kill.
        drain(); // what the child said before it died
        ++done;

        // No child runs now: the file is this process's alone.
        const bool read = withDatabase([&](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec("select KEYWORD_FOC, DESC_FOC, TEXT_FOC from SUTTA_TEXT_FOCUS"))
                return false;
            QHash<QString, QString> found;
            while (q.next())
                found.insert(q.value(0).toString(), q.value(1).toString());
            // Every confirmed passage must be present, with a DESC_FOC its expectation accepts.
            for (const QString &key : inserted)
                if (!found.contains(key) || !notes.value(key).Accepts(found.value(key)))
                    ++lost;
            // Settle what the kill decided, so the next round starts from the database.
            for (auto it = notes.begin(); it != notes.end(); ++it)
                if (found.contains(it.key()))
                    it->confirmed = found.value(it.key()), it->inflight.clear();
            // An unconfirmed insert that did reach the database becomes a known passage; one that
            // did not is forgotten.
            if (!insertInflight.isEmpty() && found.contains(insertInflight)) {
                inserted.insert(insertInflight);
                notes[insertInflight] = {found.value(insertInflight), QString()};
            }
            insertInflight.clear();
            QSqlQuery s(db);
            s.setForwardOnly(true);
            if (!s.exec("select TVC_SUT, FAVOURITE_SUT from SUTTA_LIST"))
                return false;
            // Each SUTTA_LIST row is checked, then its expectation is reset to the stored value
            // for the next round.
            while (s.next()) {
                Expected &e = favourites[s.value(0).toInt()];
                if (!e.Accepts(s.value(1).toString()))
                    ++lost;
                e.confirmed = s.value(1).toString();
                e.inflight.clear();
            }
            return true;
        });
        // A database that cannot be opened or read after a kill ends the rounds and reports
        // db-opens as no.
        if (!read) {
            opens = false;
            QTextStream(stderr) << "durability: cannot read the database: " << error << '\n';
            break;
        }
    }
    out << "durability.kills: " << done << '\n';
    out << "durability.saves-confirmed: " << confirmed << '\n';
    out << "durability.lost: " << lost << '\n';
    out << "durability.db-opens: " << (opens ? "yes" : "no") << '\n';
    out.flush();
    return lost == 0 && opens && done == kills ? 0 : 1;
}
