/*
 * Checks the main window's sutta tree against the imported sample corpus, which is copied into a
 * fresh TestHome for each test. A test may first change TEVAKA.FDB through alterContent. openMain
 * then builds the data modules and the main window. The test types into the tree filter or
 * triggers a command, and checks the book, the tree row and the text the reader opens. The catcher
 * timer is connected once in initTestCase and started in each init; it closes every modal message
 * box and keeps its text in reports, so the error tests read what was reported and the others
 * require that nothing was.
 */
#include "tests/support/TestSupport.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "data/Firebird.h"
#include "reading/ContentDataset.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWebEngineScript>
#include <QtTest>
#include <memory>

// The tree on the imported sample corpus: references through the stored text
// uids, a database built before them, and database errors while the tree or a
// text is read.
class TestTreeDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedUids();
    void references_data();
    void references();
    void referenceInsideAPage();
    void olderDatabaseMatchesNames();
    void treeReadError();
    void textReadError();

private:
    // Runs sql on the content database before the program opens it.
    void alterContent(const QString &sql);
    TfrmMain *openMain(int contentLang = 1);
    int currentId() const;

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;
    std::unique_ptr<TfrmMain> main;
    // Texts of the message boxes the program showed, each closed at once.
    QStringList reports;
    QTimer catcher;
};

void TestTreeDatabase::init()
{
    home = std::make_unique<TestHome>();
    InitAppPath();
    // Without the imported corpus the test is skipped, not failed, and init returns before the
    // catcher starts.
    if (!home->copySampleDatabases())
        QSKIP("the sample corpus has not been imported");
    reports.clear();
    catcher.start();
}

void TestTreeDatabase::initTestCase()
{
    catcher.setInterval(20);
    connect(&catcher, &QTimer::timeout, this, [this] {
        // Every 20 ms the active modal widget is checked, and only a QMessageBox is closed, so a
        // reported error does not leave the test waiting on a click.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            reports << box->text();
            box->done(QMessageBox::Ok);
        }
    });
}

void TestTreeDatabase::cleanup()
{
    // The window goes before the data modules it was opened over, the reverse of openMain's order.
    main.reset();
    modules.reset();
    catcher.stop();
}

void TestTreeDatabase::alterContent(const QString &sql)
{
    {
        QSqlDatabase db;
        QString error;
        QVERIFY2(Firebird::Open(db, "alter", home->appDir() + "TEVAKA.FDB", &error), qPrintable(error));
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase("alter");
}

TfrmMain *TestTreeDatabase::openMain(int contentLang)
{
    modules = std::make_unique<TDataModules>();
    // A failed Create yields nullptr, which each test checks with QVERIFY.
    if (!modules->Create())
        return nullptr;
    modules->tevaka->vOpenSutta = 3; // DN, first row
    // Tests read with content language 1 unless they pass another, as referenceInsideAPage passes
    // 2.
    modules->tevaka->vLanguageSutta = contentLang;
    main = std::make_unique<TfrmMain>();
    main->show();
    return main.get();
}

int TestTreeDatabase::currentId() const
{
    const int r = main->SuttaTree->CurrentRow();
    // Returns -1 when the tree has no current row, else the ID_TVC of the tree query's row at that
    // position.
    return r >= 0 ? main->qryTreeSutas->row(r).idTvc : -1;
}

void TestTreeDatabase::storedUids()
{
    QSqlDatabase db;
    QString error;
    QVERIFY2(Firebird::Open(db, "uids", home->appDir() + "TEVAKA.FDB", &error), qPrintable(error));
    QStringList rows;
    {
        QSqlQuery q(db);
        QVERIFY2(q.exec("select ID_TVC, NO_TVU, UID_TVU from TEVAKA_CONTENT_UID order by ID_TVC, NO_TVU"),
                 qPrintable(q.lastError().text()));
        // Each row reads as 'ID_TVC NO_TVU UID_TVU'; one text may hold several uids, as 187 holds
        // an1.1 and an1.2 as its units 1 and 2.
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    }
    db.close();
    // Dropping the last handle lets removeDatabase release the uids connection.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("uids");
    // As listed in the sample manifest's leaves.tsv.
    QCOMPARE(rows, QStringList({"1 1 dn1", "2 1 dn2", "35 1 mn1", "187 1 an1.1", "187 2 an1.2", "373 1 sn1.1",
                                "373 2 sn1.2", "604 1 dhp1-20", "605 1 thag1.1"}));
}

void TestTreeDatabase::references_data()
{
    // typed is the filter text, book the expected vTevakaBook and idTvc the row that must become
    // current; e.g. 'dhp 7' lands on 604, whose uid dhp1-20 covers it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("idTvc");
    QTest::newRow("mn 1") << "mn 1" << 2 << 35;
    QTest::newRow("MN1") << "MN1" << 2 << 35;
    QTest::newRow("sn 1.2, second sutta of a vagga page") << "sn 1.2" << 4 << 373;
    QTest::newRow("an 1.1") << "an 1.1" << 3 << 187;
    QTest::newRow("dhp 7 in dhp1-20") << "dhp 7" << 5 << 604;
    QTest::newRow("thag 1.1") << "thag 1.1" << 5 << 605;
    QTest::newRow("dn 2 in its own collection") << "dn 2" << 1 << 2;
}

void TestTreeDatabase::references()
{
    QFETCH(QString, typed);
    QFETCH(int, book);
    QFETCH(int, idTvc);
    TfrmMain *m = openMain();
    QVERIFY(m);
    // The window opens in book 1, so each row expecting another book shows the filter switching
    // collections.
    QCOMPARE(m->vTevakaBook, 1);
    QSignalSpy pages(m->Reader, &TReaderCommands::pageComplete);
    QTest::keyClicks(m->edFilterSutta, typed);
    QCOMPARE(m->vTevakaBook, book);
    QCOMPARE(currentId(), idTvc);
    QVERIFY(!m->SuttaTree->NoMatch());
    // The tree selects at once; the reader's current text follows and may take up to 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(m->CurrentTVC(), idTvc, 20000);
    QVERIFY(reports.isEmpty());
}

void TestTreeDatabase::referenceInsideAPage()
{
    // SN 1.2 is the second sutta of the page of its vagga: the page opens at it.
    TfrmMain *m = openMain(2);
    QVERIFY(m);
    m->resize(800, 600);
    m->ebContent->setZoomPercent(300); // the sample page is short: make it scroll
    QSignalSpy pages(m->Reader, &TReaderCommands::pageComplete);
    QTest::keyClicks(m->edFilterSutta, "sn 1.2");
    QTRY_COMPARE_WITH_TIMEOUT(m->CurrentTVC(), 373, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!pages.isEmpty(), 20000);
    // Asks the page where the sn1.2 anchor sits: 'there' when its top is within 3 px of the view's
    // top, or when the page is scrolled to its end and cannot bring it higher; otherwise 'no
    // anchor' or its offset. The answer comes back asynchronously, so the lambda polls for up to
    // 500 × 10 ms and returns an empty string if none came, which QTRY_COMPARE retries.
    auto at = [m]() -> QString {
        bool done = false;
        QString result;
        m->ebContent->page()->runJavaScript(
            "(function(){var e=document.getElementById('sn1.2');if(!e)return 'no anchor';"
            "var atEnd=window.innerHeight+window.scrollY>=document.documentElement.scrollHeight-2;"
            "return (Math.abs(e.getBoundingClientRect().top)<3||(atEnd&&window.scrollY>0))?'there':'top '+"
            "e.getBoundingClientRect().top;})()",
            QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                result = v.toString();
                done = true;
            });
        for (int i = 0; i < 500 && !done; ++i)
            QTest::qWait(10);
        return result;
    };
    QTRY_COMPARE(at(), QString("there"));
    // Another sutta opens at the top of its page as before.
    m->edFilterSutta->clear();
    // After switching to AN the reader shows 187; the 300 ms pause lets any scroll happen before
    // the position is checked.
    m->acAN->trigger();
    QTRY_COMPARE(m->CurrentTVC(), 187);
    QTest::qWait(300);
    QCOMPARE(m->ebContent->scrollPosition(), 0);
}

void TestTreeDatabase::olderDatabaseMatchesNames()
{
    // Dropping TEVAKA_CONTENT_UID leaves a database without uids; the tree must still open, match
    // by name and report nothing.
    alterContent("drop table TEVAKA_CONTENT_UID");
    TfrmMain *m = openMain();
    QVERIFY(m);
    QTest::keyClicks(m->edFilterSutta, "mn 1");
    QCOMPARE(m->vTevakaBook, 1); // no reference: a name that no DN sutta has
    QVERIFY(m->SuttaTree->NoMatch());
    m->edFilterSutta->clear();
    // A name typed into the filter still selects row 1.
    QTest::keyClicks(m->edFilterSutta, "pham vong");
    QVERIFY(!m->SuttaTree->NoMatch());
    QCOMPARE(currentId(), 1);
    QVERIFY(reports.isEmpty());
}

void TestTreeDatabase::treeReadError()
{
    // Both the tree and the text read this column.
    alterContent("alter table TEVAKA_CONTENT drop CONTENT_VIE_OTHER");
    TfrmMain *m = openMain();
    QVERIFY(m);
    QTRY_VERIFY(!reports.isEmpty());
    QVERIFY2(reports.first().contains("CONTENT_VIE_OTHER"), qPrintable(reports.join('\n')));
    // With its read failed, the tree query holds no rows.
    QCOMPARE(m->qryTreeSutas->count(), 0);
}

void TestTreeDatabase::textReadError()
{
    alterContent("alter table TEVAKA_CONTENT drop CONTENT_ENG");
    TfrmMain *m = openMain();
    QVERIFY(m);
    QVERIFY(m->qryTreeSutas->count() > 0); // the tree itself reads
    // The report comes from reading the text, not the tree.
    QTRY_VERIFY(!reports.isEmpty());
    QVERIFY2(reports.first().contains("CONTENT_ENG"), qPrintable(reports.join('\n')));
}

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    // Keeps the closing of a window between tests from ending the application.
    app.setQuitOnLastWindowClosed(false);
    TestTreeDatabase test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_TreeDatabase.moc"
