/*
 * Helpers for the marks tests: MarksFixture functions insert and read SUTTA_LIST and
 * SUTTA_TEXT_FOCUS rows and answer a message box from a timer. MainFixture builds a shown main
 * window over a temporary home and the sample databases. WaitPage, Js, SelectParagraphs and Db
 * dereference the objects that Start creates, so they need a successful Start first. Stop frees
 * the objects in reverse order of creation, and the destructor calls it.
 */
#include "MarksFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <memory>

namespace MarksFixture {

// The English name is a QVariant so a test can store SQL null; the result of exec is returned.
bool AddSutta(QSqlDatabase &db, int tvk, int tvc, const QString &vie, const QString &pal, const QVariant &eng,
              int favourite)
{
    QSqlQuery q(db);
    q.prepare("insert into SUTTA_LIST (TVK_SUT, TVC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, FAVOURITE_SUT) "
              "values (?, ?, ?, ?, ?, ?)");
    q.addBindValue(tvk);
    q.addBindValue(tvc);
    q.addBindValue(vie);
    q.addBindValue(pal);
    q.addBindValue(eng);
    q.addBindValue(favourite);
    return q.exec();
}

bool AddPassage(QSqlDatabase &db, int id, int tvk, int tvc, const QString &title, const QString &keywords,
                int priority, const QByteArray &text)
{
    QSqlQuery q(db);
    q.prepare("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, TVK_SUT, TVC_SUT, KEYWORD_FOC) "
              "values (?, ?, ?, ?, ?, ?, ?)");
    q.addBindValue(id);
    // A null title becomes "passage <id>", for example "passage 7", and null text becomes a short
    // paragraph; empty but non-null values are kept.
    q.addBindValue(title.isNull() ? QString("passage %1").arg(id) : title);
    q.addBindValue(text.isNull() ? QByteArray("<p>text</p>") : text);
    q.addBindValue(priority);
    q.addBindValue(tvk);
    q.addBindValue(tvc);
    q.addBindValue(keywords);
    return q.exec();
}

QList<int> PassageIds(QSqlDatabase &db)
{
    QList<int> ids;
    QSqlQuery q(db);
    // Sorted by id, so tests can compare against a fixed list.
    q.exec("select ID_FOC from SUTTA_TEXT_FOCUS order by ID_FOC");
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

QVariant PassageValue(QSqlDatabase &db, int id, const char *column)
{
    QSqlQuery q(db);
    // The column name is pasted into the SQL text; only the id is bound.
    q.prepare(QString("select %1 from SUTTA_TEXT_FOCUS where ID_FOC = ?").arg(column));
    q.addBindValue(id);
    // A failed query or no matching row gives an invalid QVariant.
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

int Count(QSqlDatabase &db, const char *table)
{
    QSqlQuery q(db);
    // -1 marks a failed query, keeping it apart from an empty table's 0.
    if (!q.exec(QString("select count(*) from %1").arg(table)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Must be called before the code that opens the box: the timer checks the top-level widgets every
// 20 ms, even while a modal box runs its own loop, and gives up silently after timeoutMs. It
// copies the text if asked, then clicks the requested button or rejects a box that lacks it.
void AnswerNextBox(QMessageBox::StandardButton button, QString *text, int timeoutMs)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // Held by shared pointer so the copies of the lambda taken by each single shot can rearm the
    // same poll.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                if (text)
                    *text = box->text();
                if (QAbstractButton *b = box->button(button))
                    b->click();
                else
                    box->reject();
                return;
            }
        }
        if (timer->elapsed() < timeoutMs)
            QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(20, *poll);
}

} // namespace MarksFixture

#include "tests/support/TestSupport.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "common/HtmlPage.h"
#include "reading/ReaderCommands.h"
#include "settings/SettingsRecord.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEngineView>

MainFixture::MainFixture() = default;
MainFixture::~MainFixture() { Stop(); }

bool MainFixture::Start()
{
    home = std::make_unique<TestHome>();
    InitAppPath();
    if (!home->copySampleDatabases()) {
        qWarning("the sample corpus has not been imported");
        return false;
    }
    // The copy result is not checked.
    QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"), home->appDir() + "English.lng");
    vInterfaceLang = 0;
    modules = std::make_unique<TDataModules>();
    if (!modules->Create())
        return false;
    TfrmTevakaDM *dm = modules->tevaka.get();
    // Fixed record values so the first page opened is the same on every run.
    dm->vOpenSutta = 1;
    dm->vLastTevaka = 1;
    dm->vLastSutta = 1;
    dm->vLanguageSutta = 1;
    dm->vMarginWidth = 0;
    dm->vZoomPercent = 100;
    main = std::make_unique<TfrmMain>();
    // The spy exists before show, so the first pageComplete is counted.
    pages = std::make_unique<QSignalSpy>(main->Reader, &TReaderCommands::pageComplete);
    main->resize(1000, 700);
    main->show();
    return WaitPage();
}

void MainFixture::Stop()
{
    pages.reset();
    main.reset();
    modules.reset();
    home.reset();
}

int MainFixture::PagesSeen() const { return pages ? int(pages->count()) : 0; }

bool MainFixture::WaitPage(int timeoutMs)
{
    // Waits for a signal newer than the count at the call, then 50 ms more, and returns the
    // signal's first argument.
    const int before = pages->count();
    QElapsedTimer t;
    t.start();
    while (pages->count() == before && t.elapsed() < timeoutMs)
        QTest::qWait(10);
    if (pages->count() == before)
        return false;
    QTest::qWait(50);
    return pages->last().at(0).toBool();
}

QVariant MainFixture::Js(THtmlView *view, const QString &script)
{
    return runScript(view, script);
}

bool MainFixture::SelectParagraphs(int from, int count)
{
    // For from 2 and count 3 the page needs at least 5 paragraphs, and the range runs from before
    // p[2]'s first child to after p[4]'s last.
    const QVariant ok = Js(main->ebContent,
                           QStringLiteral("(function(){var p=document.querySelectorAll('p');"
                                          "if(p.length<%1)return false;var r=document.createRange();"
                                          "r.setStartBefore(p[%2].firstChild);r.setEndAfter(p[%3].lastChild);"
                                          "var s=window.getSelection();s.removeAllRanges();s.addRange(r);return true;})()")
                               .arg(from + count)
                               .arg(from)
                               .arg(from + count - 1));
    QElapsedTimer t;
    t.start();
    // The script's selection reaches the view asynchronously, so this waits up to 5 seconds for
    // it.
    while (main->ebContent->selectedText().isEmpty() && t.elapsed() < 5000)
        QTest::qWait(10);
    return ok.toBool() && !main->ebContent->selectedText().isEmpty();
}

// The client database owned by the data modules.
QSqlDatabase &MainFixture::Db() { return modules->clients->dbClientTevaka; }
