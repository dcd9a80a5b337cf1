/*
 * Tests the important-sutta mark in the sutta tree. init and cleanup start and stop a MainFixture
 * around every slot, status included, so each slot gets a fresh program folder and a main window
 * on DN sutta 1. The status table checks how TSuttaTreeModel::FavSutta folds two flags, the
 * sutta's own flag and the other-translation flag, into one code. The remaining slots trigger
 * acFavSutta, or the collection actions, and then compare SUTTA_LIST, the tree rows and the action
 * caption. fav() reaches the toggle command through the main window's "MarksCommands" child.
 */
#include "MarksFixture.h"
#include "tests/support/TestSupport.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/HtmlView.h"
#include "data/dmClients.h"
#include "marks/FavSutta.h"
#include "marks/MarksCommands.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QTreeView>
#include <QtTest>

using namespace MarksFixture;

// Important suttas: the status of a tree row, the statuses of a whole load
// against the per-row lookup, and the toggle command.
class TestFavSutta : public QObject
{
    Q_OBJECT
private slots:
    void status_data();
    void status();

    void init();
    void cleanup();
    void loadMatchesRowQueries();
    void toggleRoundTripKeepsPage();
    void captionsFollowLanguage();
    void folderRowDoesNothing();
    void missingRowIsAdded();

private:
    int favourite(int tvc);
    TFavSutta *fav() { return fx.main->findChild<TMarksCommands *>("MarksCommands")->FavSutta; }
    MainFixture fx;
};

// Worked mapping (flag, other → code): 0,0 → 0; 1,0 → 1; 1,1 → 2; 0,1 → 3. Codes 1 and 2 are the
// two important states.
void TestFavSutta::status_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("expected");
    QTest::newRow("not important") << 0 << 0 << 0;
    QTest::newRow("important") << 1 << 0 << 1;
    QTest::newRow("important, other translation") << 1 << 1 << 2;
    QTest::newRow("other translation") << 0 << 1 << 3;
}

void TestFavSutta::status()
{
    QFETCH(int, flag);
    QFETCH(int, other);
    QFETCH(int, expected);
    QCOMPARE(TSuttaTreeModel::FavSutta(flag, other), expected);
}

// A false Start fails the slot here, and the fixture explains why through qWarning.
void TestFavSutta::init() { QVERIFY(fx.Start()); }
void TestFavSutta::cleanup() { fx.Stop(); }

// Returns -1 when the query fails or no SUTTA_LIST row has this TVC, so a missing row is told
// apart from an unmarked one. A null flag reads as 0.
int TestFavSutta::favourite(int tvc)
{
    QSqlQuery q(fx.Db());
    q.prepare("select FAVOURITE_SUT from SUTTA_LIST where TVC_SUT = ?");
    q.addBindValue(tvc);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

void TestFavSutta::loadMatchesRowQueries()
{
    // Marks on a few suttas of every collection, one with an empty flag.
    QSqlQuery q(fx.Db());
    // Odd TVC numbers are marked, and TVC 2 gets a null flag. The bulk load and the per-row lookup
    // must then agree on a null flag too.
    QVERIFY(q.exec("update SUTTA_LIST set FAVOURITE_SUT = 1 where mod(TVC_SUT, 2) = 1"));
    QVERIFY(q.exec("update SUTTA_LIST set FAVOURITE_SUT = null where TVC_SUT = 2"));
    QAction *books[] = {fx.main->acDN, fx.main->acMN, fx.main->acAN, fx.main->acSN, fx.main->acKN};
    int compared = 0, important = 0;
    // Each book action reloads the tree with that collection. Every row's fav from the load is
    // checked against StatusByRowQuery for the same idTvc and hasOther.
    for (QAction *book : books) {
        book->trigger();
        const TSuttaTreeModel *tree = fx.main->qryTreeSutas;
        for (int r = 0; r < tree->count(); ++r) {
            const TSuttaTreeModel::Row &row = tree->row(r);
            QCOMPARE(row.fav, TFavSutta::StatusByRowQuery(row.idTvc, row.hasOther));
            ++compared;
            important += row.fav == 1 || row.fav == 2;
        }
    }
    // Guards against a vacuous pass. More than 10 rows must have been compared, and at least one
    // must have status 1 or 2.
    QVERIFY(compared > 10);
    QVERIFY(important > 0);
}

void TestFavSutta::toggleRoundTripKeepsPage()
{
    const TSuttaTreeModel *tree = fx.main->qryTreeSutas;
    const int row = fx.main->SuttaTree->CurrentRow();
    QCOMPARE(tree->row(row).idTvc, 1);
    QCOMPARE(tree->row(row).fav, 0);
    // Scroll the page, then toggle: the page is not rebuilt and stays where it was.
    fx.main->ebContent->setZoomPercent(400); // long enough to scroll
    QTest::qWait(200);
    fx.main->ebContent->setScrollPosition(200);
    QTRY_VERIFY_WITH_TIMEOUT(fx.main->ebContent->scrollPosition() > 0, 5000);
    const int scrolled = fx.main->ebContent->scrollPosition();
    // The page count taken here is compared again after the 300 ms wait. An unchanged count shows
    // that toggling loaded no new page.
    const int pages = fx.PagesSeen();
    // The caption is refreshed first so that it reflects TVC 1 while it is still unmarked.
    fav()->acFavSuttaUpdate();
    QCOMPARE(fx.main->acFavSutta->text(), QString::fromUtf8("Đánh dấu cần quan tâm"));
    fx.main->acFavSutta->trigger();
    QCOMPARE(favourite(1), 1);
    QCOMPARE(tree->row(fx.main->SuttaTree->CurrentRow()).idTvc, 1);
    QCOMPARE(tree->row(fx.main->SuttaTree->CurrentRow()).fav, 1);
    QCOMPARE(fx.main->acFavSutta->text(), QString::fromUtf8("Bỏ dấu quan tâm"));
    // Reads the mark through the tree view's model as well, at colFAV_SUTTA in EditRole, for the
    // row of TVC 1.
    QCOMPARE(fx.main->dbtSutas->model()->data(tree->indexOf(tree->locate(1), TSuttaTreeModel::colFAV_SUTTA),
                                               Qt::EditRole).toInt(), 1);
    fx.main->acFavSutta->trigger();
    QCOMPARE(favourite(1), 0);
    QCOMPARE(tree->row(fx.main->SuttaTree->CurrentRow()).fav, 0);
    QTest::qWait(300);
    QCOMPARE(fx.PagesSeen(), pages);
    QCOMPARE(fx.main->ebContent->scrollPosition(), scrolled);
}

void TestFavSutta::captionsFollowLanguage()
{
    fav()->acFavSuttaUpdate();
    QVERIFY(fx.main->acFavSutta->isEnabled());
    // Index 1 switches to English, and the caption follows at once with no update call. Back at
    // index 0 it shows the Vietnamese caption for a marked sutta.
    fx.main->bcbLanguage->setCurrentIndex(1);
    QCOMPARE(fx.main->acFavSutta->text(), QString("Important"));
    fx.main->acFavSutta->trigger();
    QCOMPARE(fx.main->acFavSutta->text(), QString("Unimportant"));
    fx.main->bcbLanguage->setCurrentIndex(0);
    QCOMPARE(fx.main->acFavSutta->text(), QString::fromUtf8("Bỏ dấu quan tâm"));
    // With the client module flagged as not OK, the update disables the action. The flag is then
    // restored.
    frmClientsDM->vIsOKClients = false;
    fav()->acFavSuttaUpdate();
    QVERIFY(!fx.main->acFavSutta->isEnabled());
    frmClientsDM->vIsOKClients = true;
}

void TestFavSutta::folderRowDoesNothing()
{
    const TSuttaTreeModel *tree = fx.main->qryTreeSutas;
    int folder = -1;
    // Takes the first row whose idTvc is 3000 or more as the folder row.
    for (int r = 0; r < tree->count() && folder < 0; ++r)
        if (tree->row(r).idTvc >= 3000)
            folder = r;
    QVERIFY(folder >= 0);
    fx.main->dbtSutas->setCurrentIndex(tree->indexOf(folder));
    // Selecting the row loads a page. Waiting for it makes the trigger act on that selection.
    QVERIFY(fx.WaitPage());
    const int rows = Count(fx.Db(), "SUTTA_LIST");
    QSqlQuery q(fx.Db());
    // Row count plus the sum of flags (null counted as 0) serve as a check that the trigger wrote
    // nothing. The current row must also stay on the folder.
    QVERIFY(q.exec("select sum(coalesce(FAVOURITE_SUT, 0)) from SUTTA_LIST") && q.next());
    const int marked = q.value(0).toInt();
    fx.main->acFavSutta->trigger();
    QCOMPARE(Count(fx.Db(), "SUTTA_LIST"), rows);
    QVERIFY(q.exec("select sum(coalesce(FAVOURITE_SUT, 0)) from SUTTA_LIST") && q.next());
    QCOMPARE(q.value(0).toInt(), marked);
    QCOMPARE(fx.main->SuttaTree->CurrentRow(), folder);
}

void TestFavSutta::missingRowIsAdded()
{
    QSqlQuery q(fx.Db());
    // Removes the SUTTA_LIST row of TVC 1, and the refreshed tree shows it as unmarked. The
    // trigger must then insert the row with TVK 1, a non-empty Vietnamese name and flag 1.
    QVERIFY(q.exec("delete from SUTTA_LIST where TVC_SUT = 1"));
    fx.main->SuttaTree->RefreshTree();
    QCOMPARE(fx.main->qryTreeSutas->row(fx.main->SuttaTree->CurrentRow()).fav, 0);
    fx.main->acFavSutta->trigger();
    QCOMPARE(favourite(1), 1);
    QVERIFY(q.exec("select TVK_SUT, NAME_SUT_VIE from SUTTA_LIST where TVC_SUT = 1") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(!q.value(1).toString().isEmpty());
    QCOMPARE(fx.main->qryTreeSutas->row(fx.main->SuttaTree->CurrentRow()).fav, 1);
}

int main(int argc, char *argv[])
{
    // Environment set-up and scheme registration both run before the QApplication is built. qExec
    // then runs every private slot.
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestFavSutta test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FavSutta.moc"
