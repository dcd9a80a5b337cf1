/*
 * Tests the client database module TfrmClientsDM without a main window. init creates a fresh
 * TEVAKACLIENT.FDB in a TestHome folder, then opens the module and makes it the global
 * frmClientsDM with a Vietnamese interface. Each slot seeds rows with AddSutta and AddPassage. It
 * then drives qryFocus or qryFavSutta through Open, Insert or Edit, SetFieldValue and Post, and
 * reads the table back directly. cleanup drops the module, then the folder.
 */
#include "MarksFixture.h"
#include "tests/support/TestSupport.h"
#include "common/HtmlView.h"
#include "common/AppGlobals.h"
#include "data/ClientCursors.h"
#include "data/ClientSchema.h"
#include "data/Firebird.h"
#include "data/ForcedWrites.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "marks/FocusHighlight.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace MarksFixture;

// The user database's cursors: the passage rules (ids, time stamps, new-row
// priority, delete confirmation, collection label), SUTTA_LIST writes,
// forced writes and the organiser's search parameter against the database.
class TestFocusData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nextId_data();
    void nextId();
    void editGetsNewIdAndTime();
    void newRowPriorityAndCancel();
    void deleteAsks_data();
    void deleteAsks();
    void failedPostKeepsRow();
    void collectionLabel_data();
    void collectionLabel();
    void favSuttaWrites();
    void forcedWritesTurnedOn();
    void searchTextCutToColumnWidth_data();
    void searchTextCutToColumnWidth();

private:
    void openModule();
    QSqlDatabase &db() { return clients->dbClientTevaka; }
    TSqlCursor &focus() { return *clients->qryFocus; }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TfrmClientsDM> clients;
};

void TestFocusData::init()
{
    home = std::make_unique<TestHome>();
    InitAppPath();
    QString error;
    QVERIFY2(ClientSchema::Create(home->appDir() + "TEVAKACLIENT.FDB", &error), qPrintable(error));
    openModule();
    // The delete question and the collection labels below expect the Vietnamese interface.
    vInterfaceLang = 0;
}

void TestFocusData::openModule()
{
    clients = std::make_unique<TfrmClientsDM>();
    // Other code reaches the module through the global, so it is set before DataModuleCreate runs.
    frmClientsDM = clients.get();
    clients->DataModuleCreate(nullptr);
    QVERIFY(clients->vIsOKClients);
    QVERIFY(clients->qryFocus);
}

void TestFocusData::cleanup()
{
    // The module, which holds the database connection, is dropped before the folder holding the
    // file.
    clients.reset();
    home.reset();
}

// The new id is the highest stored id plus one, or 1 for an empty table. For example, {1, 2, 7}
// gives 8 and {41} gives 42.
void TestFocusData::nextId_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>{} << 1;
    QTest::newRow("1 2 7") << QList<int>{1, 2, 7} << 8;
    QTest::newRow("one high id") << QList<int>{41} << 42;
}

void TestFocusData::nextId()
{
    QFETCH(QList<int>, stored);
    QFETCH(int, expected);
    QVERIFY(AddSutta(db(), 2, 35, "Kinh", "Sutta", "Discourse"));
    for (int id : stored)
        QVERIFY(AddPassage(db(), id, 2, 35));
    QVERIFY(focus().Open());
    // ID_FOC is left unset, and Post assigns it. Afterwards the cursor is back in browse state
    // with NAME_SUT_ENG filled from SUTTA_LIST.
    focus().Insert();
    focus().SetFieldValue("TVK_SUT", 2);
    focus().SetFieldValue("TVC_SUT", 35);
    focus().SetFieldValue("NAME_FOC", "new");
    QVERIFY2(focus().Post(), qPrintable(focus().LastError()));
    QCOMPARE(focus().FieldValue("ID_FOC").toInt(), expected);
    QCOMPARE(PassageIds(db()), stored + QList<int>{expected});
    // The re-read filled the joined columns of the written row.
    QCOMPARE(focus().FieldValue("NAME_SUT_ENG").toString(), QString("Discourse"));
    QCOMPARE(focus().state(), TSqlCursor::dsBrowse);
}

// Editing a row replaces its id with the highest id plus one. With ids 1, 3 and 8, editing 3 gives
// 9, leaving 1, 8, 9. DATETIME_FOC is also set to the post time.
void TestFocusData::editGetsNewIdAndTime()
{
    QVERIFY(AddSutta(db(), 1, 1, "Kinh Phạm Võng", "Brahmajāla", ""));
    for (int id : {1, 3, 8})
        QVERIFY(AddPassage(db(), id, 1, 1));
    QVERIFY(focus().Open());
    QVERIFY(focus().Locate("ID_FOC", 3));
    const QDateTime before = QDateTime::currentDateTime();
    focus().SetFieldValue("DESC_FOC", QString::fromUtf8("ghi chú mới"));
    QCOMPARE(focus().state(), TSqlCursor::dsEdit);
    QVERIFY2(focus().Post(), qPrintable(focus().LastError()));
    QCOMPARE(PassageIds(db()), (QList<int>{1, 8, 9}));
    QCOMPARE(focus().FieldValue("ID_FOC").toInt(), 9);
    QCOMPARE(PassageValue(db(), 9, "DESC_FOC").toString(), QString::fromUtf8("ghi chú mới"));
    const QDateTime stamp = PassageValue(db(), 9, "DATETIME_FOC").toDateTime();
    // The stamp must fall between 1 ms before the edit began and 1 ms after now.
    QVERIFY2(stamp >= before.addMSecs(-1) && stamp <= QDateTime::currentDateTime().addMSecs(1),
             qPrintable(stamp.toString(Qt::ISODateWithMs)));
    // The list keeps its order; the edited row is still current.
    QCOMPARE(focus().RecordCount(), 3);
    QCOMPARE(focus().Row(focus().RecNo()).value("ID_FOC").toInt(), 9);
}

void TestFocusData::newRowPriorityAndCancel()
{
    QVERIFY(AddSutta(db(), 1, 1, "Kinh", "Sutta", ""));
    QVERIFY(AddPassage(db(), 5, 1, 1));
    QVERIFY(focus().Open());
    focus().Insert();
    QCOMPARE(focus().state(), TSqlCursor::dsInsert);
    // The new row starts with priority 2 and is not marked modified. Cancel discards it and
    // returns to the row with id 5.
    QCOMPARE(focus().FieldValue("PRIORITY_FOC").toInt(), 2);
    QVERIFY(!focus().Modified());
    focus().SetFieldValue("NAME_FOC", "dropped");
    focus().Cancel();
    QCOMPARE(focus().state(), TSqlCursor::dsBrowse);
    QCOMPARE(focus().FieldValue("ID_FOC").toInt(), 5);
    QCOMPARE(PassageIds(db()), QList<int>{5});
}

void TestFocusData::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("left");
    // Answering No leaves ids 4 and 6, while Yes removes 4 and leaves 6.
    QTest::newRow("No keeps the row") << int(QMessageBox::No) << QList<int>{4, 6};
    QTest::newRow("Yes deletes it") << int(QMessageBox::Yes) << QList<int>{6};
}

void TestFocusData::deleteAsks()
{
    QFETCH(int, answer);
    QFETCH(QList<int>, left);
    QVERIFY(AddSutta(db(), 1, 1, "Kinh", "Sutta", ""));
    QVERIFY(AddPassage(db(), 4, 1, 1));
    QVERIFY(AddPassage(db(), 6, 1, 1));
    QVERIFY(focus().Open());
    QVERIFY(focus().Locate("ID_FOC", 4));
    QString question;
    AnswerNextBox(QMessageBox::StandardButton(answer), &question);
    // Delete returns true only when answered Yes. The cursor's row count follows the table either
    // way.
    const bool deleted = focus().Delete();
    QCOMPARE(question, QString::fromUtf8("Đồng ý xóa dữ liệu đang chọn?"));
    QCOMPARE(deleted, answer == QMessageBox::Yes);
    QCOMPARE(PassageIds(db()), left);
    QCOMPARE(focus().RecordCount(), left.size());
    if (!deleted)
        QCOMPARE(focus().FieldValue("ID_FOC").toInt(), 4); // still current
}

void TestFocusData::failedPostKeepsRow()
{
    QVERIFY(AddSutta(db(), 1, 1, "Kinh", "Sutta", ""));
    QSqlQuery q(db());
    QVERIFY(q.exec("create exception E_REFUSED 'refused by the test'"));
    // The trigger refuses every insert. Post must then fail with the message in LastError and keep
    // the typed row in insert state, with nothing written.
    QVERIFY(q.exec("create trigger T_REFUSE for SUTTA_TEXT_FOCUS before insert as begin exception E_REFUSED; end"));
    QVERIFY(focus().Open());
    focus().Insert();
    focus().SetFieldValue("NAME_FOC", "kept");
    QVERIFY(!focus().Post());
    QVERIFY2(focus().LastError().contains("refused"), qPrintable(focus().LastError()));
    QCOMPARE(focus().state(), TSqlCursor::dsInsert);
    QCOMPARE(focus().FieldValue("NAME_FOC").toString(), QString("kept"));
    QCOMPARE(Count(db(), "SUTTA_TEXT_FOCUS"), 0);
}

void TestFocusData::collectionLabel_data()
{
    QTest::addColumn<int>("tvk");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("eng");
    QTest::addColumn<QString>("expected");
    const QString vie = QString::fromUtf8("Kinh Căn Bản Pháp Môn");
    // The label is "(collection - title)". Vietnamese uses the Vietnamese title. English uses the
    // English title, falling back to the Pali title when that is empty. TVK 9 yields only the
    // Vietnamese title and ")".
    QTest::newRow("MN Vietnamese") << 2 << 0 << "The Root" << QString::fromUtf8("(Trung Bộ - Kinh Căn Bản Pháp Môn)");
    QTest::newRow("DN English") << 1 << 1 << "The Root" << "(Digha Tevaka - The Root)";
    QTest::newRow("DN English, no English title") << 1 << 1 << "" << "(Digha Tevaka - Mūlapariyāya)";
    QTest::newRow("Pemuta Vietnamese") << 6 << 0 << "" << QString::fromUtf8("(Tạng Luật - Kinh Căn Bản Pháp Môn)");
    QTest::newRow("Pemuta English") << 6 << 1 << "Rules" << "(Pemuta - Rules)";
    QTest::newRow("SN English") << 4 << 1 << "Linked" << "(Samyutta Tevaka - Linked)";
    QTest::newRow("unknown collection") << 9 << 0 << "" << vie + ")";
}

void TestFocusData::collectionLabel()
{
    QFETCH(int, tvk);
    QFETCH(int, lang);
    QFETCH(QString, eng);
    QFETCH(QString, expected);
    // Checked once from plain values and once from the cursor's current row. In the second case,
    // passage 1 joins to the sutta added here.
    QCOMPARE(ClientCursors::CollectionLabel(tvk, QString::fromUtf8("Kinh Căn Bản Pháp Môn"),
                                            QString::fromUtf8("Mūlapariyāya"), eng, lang),
             expected);
    // The same through the cursor's current row.
    QVERIFY(AddSutta(db(), tvk, 1, QString::fromUtf8("Kinh Căn Bản Pháp Môn"), QString::fromUtf8("Mūlapariyāya"), eng));
    QVERIFY(AddPassage(db(), 1, tvk, 1));
    QVERIFY(focus().Open());
    QCOMPARE(ClientCursors::CollectionLabel(focus(), lang), expected);
}

void TestFocusData::favSuttaWrites()
{
    QVERIFY(AddSutta(db(), 3, 700, "Kinh", "Sutta", ""));
    TSqlCursor &fav = *clients->qryFavSutta;
    // The query combines the select with the WHERE part and is bound to TVC 700, so exactly one
    // row is expected. Edit and Post update its flag.
    fav.SelectSQL = QString::fromLatin1(ClientCursors::kFavSelectSQL) + " WHERE "
                    + QString::fromLatin1(ClientCursors::kFavWhere);
    fav.SetParam("TVC_SUT", 700);
    QVERIFY(fav.Open());
    QCOMPARE(fav.RecordCount(), 1);
    QVERIFY(fav.Edit());
    fav.SetFieldValue("FAVOURITE_SUT", 1);
    QVERIFY2(fav.Post(), qPrintable(fav.LastError()));
    // A row the table lacks goes in with the insert statement.
    fav.Insert();
    fav.SetFieldValue("TVK_SUT", 3);
    fav.SetFieldValue("TVC_SUT", 701);
    fav.SetFieldValue("NAME_SUT_VIE", QString::fromUtf8("Kinh mới"));
    fav.SetFieldValue("FAVOURITE_SUT", 1);
    QVERIFY2(fav.Post(), qPrintable(fav.LastError()));
    fav.Close();
    QSqlQuery q(db());
    // Ordered by TVC, the first row (700) has flag 1. The second is the inserted 701, with its
    // Vietnamese name.
    QVERIFY(q.exec("select TVC_SUT, FAVOURITE_SUT, NAME_SUT_VIE from SUTTA_LIST order by TVC_SUT"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 1);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 701);
    QCOMPARE(q.value(2).toString(), QString::fromUtf8("Kinh mới"));
}

void TestFocusData::forcedWritesTurnedOn()
{
    QCOMPARE(Firebird::ForcedWrites(db()), 1);
    // A file whose forced writes were turned off gets them back when the module opens it.
    clients.reset();
    const QString path = home->appDir() + "TEVAKACLIENT.FDB";
    QString error;
    QVERIFY2(Firebird::SetForcedWrites(path, false, &error), qPrintable(error));
    {
        QSqlDatabase probe;
        QVERIFY(Firebird::Open(probe, "probe", path));
        QCOMPARE(Firebird::ForcedWrites(probe), 0);
        probe.close();
    }
    QSqlDatabase::removeDatabase("probe");
    // Reopening the module must switch forced writes back on.
    openModule();
    QCOMPARE(Firebird::ForcedWrites(db()), 1);
}

void TestFocusData::searchTextCutToColumnWidth_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("expectedLength");
    // With a width of 127, SEARCH_TEXT is the text plus two characters: 3 letters give 5 and 125
    // give 127, while 200 are cut to 127. With 124 letters, the first surrogate pair would need
    // places 125 and 126, so both pairs are dropped, giving 124 plus 2, which is 126.
    QTest::newRow("short") << QString::fromUtf8("đạo") << 5;
    QTest::newRow("125 letters fit") << QString(125, 'a') << 127;
    QTest::newRow("200 letters") << QString(200, QChar(0x1EA1)) << 127;
    // Characters outside the BMP take two places; none is cut in half.
    QTest::newRow("surrogate at the edge") << QString(124, 'a') + QString::fromUcs4(U"\U0001D11E\U0001D11E") << 126;
}

void TestFocusData::searchTextCutToColumnWidth()
{
    QFETCH(QString, search);
    QFETCH(int, expectedLength);
    QVERIFY(AddSutta(db(), 1, 1, "Kinh", "Sutta", ""));
    QVERIFY(AddPassage(db(), 1, 1, 1, "AAA"));
    const int width = TfrmFocusHighlight::SearchWidth();
    QCOMPARE(width, 127);
    QHash<QString, QVariant> params;
    focus().SelectSQL = TfrmFocusHighlight::FocusSQL(clients->vDefFocusSQL, 0, search, &params, width);
    QCOMPARE(params.value("SEARCH_TEXT").toString().size(), expectedLength);
    // Every parameter FocusSQL produced is bound. A successful Open shows the cut text fits its
    // column.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        focus().SetParam(it.key(), it.value());
    QVERIFY2(focus().Open(), qPrintable(focus().LastError()));
}

// Same start-up order as the other test programs.
int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestFocusData test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FocusData.moc"
