/*
 * Tests the importer against a small sample corpus that the build has already imported. Each test
 * gets a new TestHome, sets up its sample databases, and opens three Firebird connections named
 * content, client and dict. The read-only tests query those connections through one() or prepared
 * statements. The tests that run an Importer first call closeAll so that no connection holds the
 * files, then call openAll again so that cleanup finds the connections it expects. Data-driven
 * tests pair a _data method, which lists the rows, with a slot of the same name that fetches and
 * checks each row.
 */
#include "Importer.h"
#include "data/Firebird.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Returns the whole file, or an empty array when it cannot be opened. A missing file therefore
// compares equal to an empty one and does not fail the test here.
static QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies a directory tree recursively and creates each target directory before its contents, so
// that a test can damage a private copy of the corpus.
static void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // NoDotAndDotDot stops the recursion from revisiting the directory itself or its parent.
    for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + '/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + '/' + fi.fileName());
    }
}

// The sample corpus with its generated recordings, as the fixture imported it.
static QString importedCorpus() { return QStringLiteral(TEVAKA_SAMPLE_CORPUS_COPY); }

// The three connections are members, so openAll, closeAll and the test slots all work on the same
// handles between init and cleanup.
class TestImport : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    QSqlDatabase content, client, dict;

    void openAll()
    {
        // QVERIFY returns from the enclosing function on failure, which is why openAll returns
        // void; the calling slot goes on after a failed open.
        QVERIFY(Firebird::Open(content, "content", home->appDir() + "TEVAKA.FDB"));
        QVERIFY(Firebird::Open(client, "client", home->appDir() + "TEVAKACLIENT.FDB"));
        QVERIFY(Firebird::Open(dict, "dict", home->appDir() + "PALIDICT.FDB"));
    }
    void closeAll()
    {
        // The name is read before the handle is reset, because the reset handle no longer carries
        // it.
        for (QSqlDatabase *db : {&content, &client, &dict}) {
            const QString name = db->connectionName();
            db->close();
            *db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    }
    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // returns no rows. toInt then gives 0 and toString an empty string, so a broken query reads as
    // a zero count.
    static QVariant one(QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

private slots:
    // A new TestHome for each test keeps changes such as the favourite set in
    // reimportKeepsTheUserDatabase from reaching the next test.
    void init()
    {
        home = std::make_unique<TestHome>();
        QVERIFY(home->copySampleDatabases());
        openAll();
    }
    void cleanup() { closeAll(); }

    // Each row pairs one scalar query with its expected count for the sample corpus.
    void rowCounts_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("count");
        QTest::newRow("nodes") << "select count(*) from TEVAKA_TREE" << 7;
        QTest::newRow("suttas") << "select count(*) from TEVAKA_CONTENT" << 7;
        QTest::newRow("DN") << "select count(*) from TEVAKA_CONTENT where ID_TVK = 1" << 2;
        QTest::newRow("KN") << "select count(*) from TEVAKA_CONTENT where ID_TVK = 5" << 2;
        QTest::newRow("verses") << "select count(*) from PHAP_CU" << 3;
        QTest::newRow("no English text") << "select count(*) from TEVAKA_CONTENT where CONTENT_ENG is null" << 2;
        // Counts only true NULLs. A name stored as an empty string would not match `is null`, and
        // the count would drop to 0.
        QTest::newRow("English name null, not empty") << "select count(*) from TEVAKA_CONTENT where NAME_TVC_ENG is null" << 1;
        QTest::newRow("other translation") << "select count(*) from TEVAKA_CONTENT where CONTENT_VIE_OTHER is not null" << 1;
        QTest::newRow("no Vietnamese missing") << "select count(*) from TEVAKA_CONTENT where CONTENT_VIE is null" << 0;
        // Top-level nodes have parent id 0, so six of the seven tree rows expected above have no
        // parent.
        QTest::newRow("top-level nodes") << "select count(*) from TEVAKA_TREE where P_ID_TVT = 0" << 6;
    }

    void rowCounts()
    {
        QFETCH(QString, sql);
        QFETCH(int, count);
        QCOMPARE(one(content, sql).toInt(), count);
    }

    // Expects one SUTTA_LIST row for each of the seven content rows, none marked favourite, and a
    // Pali name that keeps its long vowels through UTF-8.
    void userDatabaseHasEverySutta()
    {
        QCOMPARE(one(client, "select count(*) from SUTTA_LIST").toInt(), 7);
        QCOMPARE(one(client, "select count(*) from SUTTA_LIST where FAVOURITE_SUT <> 0").toInt(), 0);
        QCOMPARE(one(client, "select NAME_SUT_PAL from SUTTA_LIST where TVC_SUT = 35").toString(),
                 QString::fromUtf8("Mūlapariyāyasutta"));
    }

    // Runs the tree query for each collection from 1 to 5. Tree rows get ID_TVC as 3000 plus their
    // tree id, and TREE_ID is built by joining ids as text. UNION already removes exactly equal
    // rows, so the test compares the number of distinct TREE_ID values with the row count to catch
    // two rows that join to the same key string.
    void treeQueryKeysAndOtherContent()
    {
        // The reader's tree query, as it loads one collection.
        const QString tree =
            "select cast((3000 + T.ID_TVT) as integer) ID_TVC, T.ID_TVK || T.ID_TVT TREE_ID, T.P_ID_TVK || T.P_ID_TVT P_TREE_ID,\n"
            "       0 HAS_OTHER_CONTENT\nfrom TEVAKA_TREE T\nwhere T.ID_TVK = :ID_TVK\nunion\n"
            "select N.ID_TVC, N.ID_TVC || N.ID_TVK || N.ID_TVT TREE_ID, N.ID_TVK || N.ID_TVT P_TREE_ID,\n"
            "       case\n         when N.CONTENT_VIE_OTHER is null then 0\n         else 1\n       end\n"
            "from TEVAKA_CONTENT N\nwhere N.ID_TVK = :ID_TVK    ";
        for (int book = 1; book <= 5; ++book) {
            QSqlQuery q(content);
            QVERIFY(q.prepare(tree));
            q.bindValue(":ID_TVK", book);
            QVERIFY(q.exec());
            QSet<QString> keys;
            int rows = 0, other = 0;
            while (q.next()) {
                ++rows;
                keys.insert(q.value(1).toString());
                // HAS_OTHER_CONTENT is 1 only for content rows with CONTENT_VIE_OTHER set. The
                // sample has one such row, ID_TVC 604, and it is in collection 5.
                if (q.value(3).toInt() == 1) {
                    ++other;
                    QCOMPARE(q.value(0).toInt(), 604);
                }
            }
            // Requiring at least one row keeps an empty collection from passing the uniqueness
            // check trivially.
            QVERIFY(rows > 0);
            QCOMPARE(keys.size(), rows);
            QCOMPARE(other, book == 5 ? 1 : 0);
        }
    }

    void pages()
    {
        QSqlQuery q(content);
        QVERIFY(q.exec("select CONTENT_PAL, CONTENT_ENG from TEVAKA_CONTENT where ID_TVC = 1"));
        QVERIFY(q.next());
        const QString pali = QString::fromUtf8(q.value(0).toByteArray());
        QVERIFY(pali.indexOf("Tatra kho") < pali.indexOf("Idamavoca")); // file order, not key order
        QCOMPARE(pali.count("<p data-n="), 3); // sections 1, 2 and 10
        QVERIFY(pali.contains(QString::fromUtf8("<h2 id=\"dn1:0.3\">Brahmajālasutta</h2>")));
        const QString eng = QString::fromUtf8(q.value(1).toByteArray());
        // The '&' and '<' of the source text must arrive escaped as entities in the stored English
        // page.
        QVERIFY(eng.contains(QString::fromUtf8("Rājagaha &amp; Nāḷandā, where 1 &lt; 2.")));
        QVERIFY(eng.contains("<b>between</b>"));
        QVERIFY(q.exec("select CONTENT_PAL, CONTENT_VIE from TEVAKA_CONTENT where ID_TVC = 373"));
        QVERIFY(q.next());
        // Content 373 holds more than one text. The sn1.1 anchor must come before the sn1.2
        // anchor, and the Vietnamese column keeps the same order.
        const QString grouped = QString::fromUtf8(q.value(0).toByteArray());
        QVERIFY(grouped.indexOf("id=\"sn1.1\"") >= 0);
        QVERIFY(grouped.indexOf("id=\"sn1.1\"") < grouped.indexOf("id=\"sn1.2\""));
        const QString vie = QString::fromUtf8(q.value(1).toByteArray());
        QVERIFY(vie.indexOf(QString::fromUtf8("Vượt Qua")) < vie.indexOf(QString::fromUtf8("Giải Thoát")));
    }

    void verses()
    {
        QSqlQuery q(content);
        // Rows come in NO_PHC order. The first row checks a CRLF line break and the Pali voice
        // blob, the second a backslash kept literally, and the third an English text longer than
        // 255 characters.
        QVERIFY(q.exec("select NO_PHC, CONTENT_PHC, CONTENT_PHC_ENG, VOICE_PALI from PHAP_CU order by NO_PHC"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QString::fromUtf8("Tâm đi trước mọi việc,\r\ntâm dẫn lối, tâm làm;"));
        // readFile returns an empty array for a missing file, so the size check that follows stops
        // an empty blob from passing by matching an absent recording.
        QCOMPARE(q.value(3).toByteArray(), readFile(importedCorpus() + "/dhammapada/voice/001.mp3"));
        QVERIFY(q.value(3).toByteArray().size() > 100);
        QVERIFY(q.next());
        QVERIFY(q.value(2).toString().endsWith("you speak or act \\ back-slash."));
        QVERIFY(q.next());
        QVERIFY(q.value(2).toString().size() > 255); // stored whole, not cut
    }

    // The procedure lists every headword of one dictionary type. 'dhamma' and 'Dhamma' are
    // separate headwords, and the list comparison depends on both order and case.
    void listWords()
    {
        QSqlQuery q(dict);
        QVERIFY(q.prepare("SELECT e.WORD_NAME, e.DICT_TYPE FROM SP_GET_LIST_WORDS(:A_DICT) e"));
        q.bindValue(":A_DICT", 8);
        QVERIFY(q.exec());
        QStringList words;
        while (q.next()) {
            words << q.value(0).toString();
            QCOMPARE(q.value(1).toInt(), 8);
        }
        QCOMPARE(words, (QStringList{"dhamma", "Dhamma", "mano"}));
        // STARTING WITH is case-sensitive, so the prefix is given twice, in lower case and
        // capitalised. Both dhamma and Dhamma match and mano does not, which gives 2 rows.
        QVERIFY(q.prepare("SELECT e.WORD_NAME, e.DICT_TYPE FROM SP_GET_LIST_WORDS(:A_DICT) e where "
                          " (e.WORD_NAME starting with :SEARCHTEXT) or  (e.WORD_NAME starting with :SEARCHTEXT_MIXER)"));
        q.bindValue(":A_DICT", 8);
        q.bindValue(":SEARCHTEXT", "dh");
        q.bindValue(":SEARCHTEXT_MIXER", "Dh");
        QVERIFY(q.exec());
        int n = 0;
        while (q.next())
            ++n;
        QCOMPARE(n, 2);
    }

    // sp_check_word returns 1 only for a headword of that type. The exact spelling, all lower case
    // and all capitals match, so DHAMMA counts even though only dhamma and Dhamma are listed. A
    // mixed case, a prefix or a trailing blank does not match.
    void checkWord_data()
    {
        QTest::addColumn<int>("dictType");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("result");
        QTest::newRow("exact") << 8 << "Dhamma" << 1;
        QTest::newRow("lower-case headword") << 8 << "dhamma" << 1;
        QTest::newRow("in capitals") << 8 << "DHAMMA" << 1;
        QTest::newRow("other case") << 8 << "dhAmma" << 0;
        QTest::newRow("other dictionary") << 5 << "Dhamma" << 0;
        QTest::newRow("prefix only") << 8 << "dham" << 0;
        QTest::newRow("trailing blank") << 8 << "mano " << 0;
        QTest::newRow("Vietnamese") << 6 << QString::fromUtf8("pháp") << 1;
        // A 200-character word and a 2000-character selection must both reach the procedure and
        // come back as 0, without exec failing.
        QTest::newRow("too long for a headword") << 8 << QString(200, 'a') << 0;
        QTest::newRow("a long selection") << 5 << QString(2000, 'a') << 0; // no truncation error
    }

    // Expects exactly one result row even for a word that is not found.
    void checkWord()
    {
        QFETCH(int, dictType);
        QFETCH(QString, word);
        QFETCH(int, result);
        QSqlQuery q(dict);
        QVERIFY(q.prepare("select sp.result from sp_check_word(:TYPE_DICT, :A_WORD) sp"));
        q.bindValue(":TYPE_DICT", dictType);
        q.bindValue(":A_WORD", word);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), result);
    }

    // With MULTI_DICT 0 only the requested type's entry is returned. With 1, a CRLF and header
    // line and the paired dictionary's entry are appended, and WORD_CONTENT_2 holds that paired
    // entry alone. For example, type 5 'dhamma' gives pv, then CRLF '#Pāli - Anh' CRLF, then pe,
    // with pe as the second column. For 7 'go' there is no entry of its own, so the content starts
    // with the header line.
    void wordContent_data()
    {
        QTest::addColumn<int>("dictType");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("multi");
        QTest::addColumn<QString>("content"); // "<null>" for NULL
        QTest::addColumn<QString>("second");
        const QString pv = QString::fromUtf8("@nam tính\r\n*1\r\n-pháp+giáo pháp\r\n=dhammaṁ deseti+thuyết pháp");
        const QString pe = "*1 masc\r\n-teaching; nature";
        QTest::newRow("single") << 5 << "dhamma" << 0 << pv << "<null>";
        QTest::newRow("multi 5 -> 8") << 5 << "dhamma" << 1 << pv + QString::fromUtf8("\r\n#Pāli - Anh\r\n") + pe << pe;
        QTest::newRow("multi 8 -> 5") << 8 << "dhamma" << 1 << pe + QString::fromUtf8("\r\n#Pāli - Việt\r\n") + pv << pv;
        QTest::newRow("multi, none in the other") << 8 << "Dhamma" << 1 << "-the teaching (capitalised)" << "<null>";
        QTest::newRow("multi 2 -> 6") << 2 << QString::fromUtf8("tâm") << 1
                                      << QString::fromUtf8("@danh từ\r\n-mind+heart\r\n#Việt - Pāli\r\n-citta") << "-citta";
        QTest::newRow("absent") << 8 << "nothing" << 0 << "<null>" << "<null>";
        QTest::newRow("only in the other dictionary") << 7 << "go" << 1
                                                       << QString::fromUtf8("#Anh - Việt\r\n-đi") << QString::fromUtf8("-đi");
        // A 2000-character word with MULTI_DICT 1 must find nothing and return NULL in both
        // columns rather than raise an error.
        QTest::newRow("a long selection") << 5 << QString(2000, 'a') << 1 << "<null>" << "<null>";
    }

    void wordContent()
    {
        QFETCH(int, dictType);
        QFETCH(QString, word);
        QFETCH(int, multi);
        QFETCH(QString, content);
        QFETCH(QString, second);
        QSqlQuery q(dict);
        QVERIFY(q.prepare("select E.WORD_CONTENT, E.WORD_CONTENT_2\nfrom SP_GET_WORD_CONTENT(:DICT_TYPE, :WORD_NAME, :MULTI_DICT) E"));
        q.bindValue(":DICT_TYPE", dictType);
        q.bindValue(":WORD_NAME", word);
        q.bindValue(":MULTI_DICT", multi);
        QVERIFY(q.exec());
        // Both an empty result and NULL columns come out as "<null>", which lets the data rows
        // express an absent entry as a string.
        QString got = "<null>", got2 = "<null>";
        if (q.next()) {
            if (!q.value(0).isNull())
                got = QString::fromUtf8(q.value(0).toByteArray());
            if (!q.value(1).isNull())
                got2 = QString::fromUtf8(q.value(1).toByteArray());
        }
        QCOMPARE(got, content);
        QCOMPARE(got2, second);
    }

    // Makes three user changes in the client database, closes every connection, and reruns the
    // import. The favourite and the focus row must survive, and the deleted SUTTA_LIST row is
    // created again.
    void reimportKeepsTheUserDatabase()
    {
        QSqlQuery q(client);
        QVERIFY(q.exec("update SUTTA_LIST set FAVOURITE_SUT = 1 where TVC_SUT = 35"));
        QVERIFY(q.exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, PRIORITY_FOC, TVK_SUT, TVC_SUT) "
                       "values (1, 'Đoạn quý', 2, 2, 35)"));
        QVERIFY(q.exec("delete from SUTTA_LIST where TVC_SUT = 1"));
        // Closed first so that this test holds no connection to the database files while the
        // importer runs.
        closeAll();

        Importer importer(importedCorpus(), home->appDir());
        importer.verbose = false;
        // If the run fails, the importer's collected errors become the failure message.
        QVERIFY2(importer.Run(), qPrintable(importer.errors.join('\n')));

        openAll();
        QCOMPARE(one(client, "select FAVOURITE_SUT from SUTTA_LIST where TVC_SUT = 35").toInt(), 1);
        QCOMPARE(one(client, "select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 1").toString(), QString::fromUtf8("Đoạn quý"));
        QCOMPARE(one(client, "select count(*) from SUTTA_LIST").toInt(), 7); // the missing row came back
    }

    void corpusErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("where");
        QTest::newRow("bad TSV row") << "manifest/leaves.tsv" << "\tdn2\t" << "\tdn2\textra\t" << "manifest/leaves.tsv:3:";
        QTest::newRow("node id not three digits") << "manifest/nodes.tsv" << "2\t101\t0" << "2\t1011\t0" << "manifest/nodes.tsv:3:";
        QTest::newRow("missing text file") << "manifest/texts.tsv" << "dn2.md" << "dn2-gone.md" << "manifest/texts.tsv:";
        QTest::newRow("bad JSON") << "texts/root/pli/ms/sutta/mn/mn1_root-pli-ms.json" << "\"mn1:1.1\":" << "\"mn1:1.1\"" << "mn1_root-pli-ms.json:";
        QTest::newRow("duplicate headword") << "dict/8.tsv" << "mano\t" << "dhamma\t" << "dict/8.tsv:3:";
        QTest::newRow("verse too long") << "dhammapada/dhammapada.tsv" << "Sati maggo sukhassa." << QString(1100, 'a') << "dhammapada/dhammapada.tsv:4:";
        // Files that read well but are not what the manifest says: "<all>" empties the file,
        // "<last line>" cuts its last line.
        QTest::newRow("empty dictionary") << "dict/7.tsv" << "<all>" << "" << "dict/7.tsv: 0 headwords, manifest/dict-counts.json gives 2";
        QTest::newRow("truncated verses") << "dhammapada/dhammapada.tsv" << "<last line>" << ""
                                          << "dhammapada/dhammapada.tsv: 2 verses, the Dhammapada's Pali chapters hold 3";
        QTest::newRow("dictionary counts missing") << "manifest/dict-counts.json" << "<all>" << "" << "manifest/dict-counts.json: missing";
    }

    // Damages one file in a private copy of the imported corpus and runs the importer into the
    // test's app directory. The run must fail with the expected location in its errors, the
    // content and dictionary files must stay byte-identical, and no *.new-* file may be left.
    void corpusErrors()
    {
        QFETCH(QString, file);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, where);
        closeAll();
        QTemporaryDir broken;
        copyTree(importedCorpus(), broken.path());
        const QString path = broken.path() + '/' + file;
        QString text = QString::fromUtf8(readFile(path));
        if (find == "<all>") {
            text = replace;
        } else if (find == "<last line>") {
            // chop drops the final newline first, so truncating just after the last remaining
            // newline removes the last line. For example, 'a\nb\nc\n' becomes 'a\nb\nc' and then
            // 'a\nb\n'.
            text.chop(1);
            text.truncate(text.lastIndexOf('\n') + 1);
        } else {
            // Fails at once if the find string is no longer in the file, rather than running an
            // undamaged corpus. Only the first occurrence is replaced.
            QVERIFY(text.contains(find));
            text.replace(text.indexOf(find), find.size(), replace);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();

        // The snapshots are taken after closeAll, so they are the bytes on disk that the failed
        // run must leave untouched.
        const QByteArray before = readFile(home->appDir() + "TEVAKA.FDB");
        const QByteArray dictBefore = readFile(home->appDir() + "PALIDICT.FDB");
        Importer importer(broken.path(), home->appDir());
        importer.verbose = false;
        QVERIFY(!importer.Run());
        QVERIFY2(importer.errors.join('\n').contains(where), qPrintable(importer.errors.join('\n')));
        // The old databases stay, and no temporary file is left behind.
        QCOMPARE(readFile(home->appDir() + "TEVAKA.FDB"), before);
        QCOMPARE(readFile(home->appDir() + "PALIDICT.FDB"), dictBefore);
        QCOMPARE(QDir(home->appDir()).entryList({"*.new-*"}), QStringList());
        openAll();
    }

    // Imports into an empty directory with an emptied dictionary file. The run must fail and must
    // create no file there, the client database included.
    void noUserDatabaseIsCreatedByAFailedImport()
    {
        closeAll();
        QTemporaryDir broken, out;
        copyTree(importedCorpus(), broken.path());
        // This local QFile named dict hides the member connection of the same name inside this
        // method.
        QFile dict(broken.path() + "/dict/7.tsv");
        QVERIFY(dict.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dict.close();
        Importer importer(broken.path(), out.path());
        importer.verbose = false;
        QVERIFY(!importer.Run());
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        openAll();
    }

    // Going by these names, a successful import removes leftovers named after one of the three
    // databases with '.new-' and eight hex digits. Other stems, non-hex suffixes, an extra
    // extension and .bak files must stay.
    void staleTemporariesRemoved()
    {
        closeAll();
        const QString dir = home->appDir();
        const QStringList ours{"TEVAKA.FDB.new-0a1b2c3d", "PALIDICT.FDB.new-12345678", "TEVAKACLIENT.FDB.new-deadbeef"};
        const QStringList others{"TEVAKA.FDB.new-notours", "notes.FDB.new-12345678", "TEVAKA.FDB.new-12345678.keep",
                                 "TEVAKA.FDB.bak"};
        for (const QString &name : ours + others) {
            QFile f(dir + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half-built");
        }
        Importer importer(importedCorpus(), dir);
        importer.verbose = false;
        QVERIFY2(importer.Run(), qPrintable(importer.errors.join('\n')));
        for (const QString &name : ours)
            QVERIFY2(!QFileInfo::exists(dir + name), qPrintable(name));
        for (const QString &name : others)
            QVERIFY2(QFileInfo::exists(dir + name), qPrintable(name));
        openAll();
    }

    void fullDiskStopsWithOneMessage()
    {
        closeAll();
        const QByteArray before = readFile(home->appDir() + "TEVAKA.FDB");
        Importer importer(importedCorpus(), home->appDir());
        importer.verbose = false;
        // 2^60 bytes of required free space fails the check on any real disk. The run must stop
        // with a single error, diskFull set, TEVAKA.FDB unchanged and no temporaries left.
        importer.requiredFreeBytes = Q_INT64_C(1) << 60;
        QVERIFY(!importer.Run());
        QVERIFY(importer.diskFull());
        QCOMPARE(importer.errors.size(), 1);
        QVERIFY2(importer.errors[0].startsWith("Not enough free disk space"), qPrintable(importer.errors[0]));
        QCOMPARE(readFile(home->appDir() + "TEVAKA.FDB"), before);
        QCOMPARE(QDir(home->appDir()).entryList({"*.new-*"}), QStringList());
        openAll();
    }

    // IsDiskFull classifies only the message text. A 'No space left on device' line or ENOSPC
    // counts as a full disk; string truncation and lock messages do not.
    void diskFullErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("full");
        QTest::newRow("firebird write") << "I/O error during \"write\" operation for file \"/x/TEVAKA.FDB.new-1\"\n"
                                           "Error while trying to write to file\nNo space left on device" << true;
        QTest::newRow("errno name") << "write failed: ENOSPC" << true;
        QTest::newRow("truncation") << "arithmetic exception, numeric overflow, or string truncation" << false;
        QTest::newRow("lock") << "Database already opened with engine instance" << false;
    }

    void diskFullErrors()
    {
        QFETCH(QString, message);
        QFETCH(bool, full);
        QCOMPARE(Importer::IsDiskFull(message), full);
    }
};

int main(int argc, char **argv)
{
    // prepareTestEnvironment runs before the application object exists, and QTest then runs every
    // private slot of the test object with the command-line arguments.
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    TestImport t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_import.moc"
