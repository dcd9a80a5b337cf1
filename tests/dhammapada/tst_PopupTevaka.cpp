/*
 * Tests the Tevaka popup, which shows a random Dhammapada verse, and the main window's hooks for
 * opening it. It covers the minute-tick schedule function, the random verse draw, the popup's
 * fixed layout, its slide-in from the bottom of the screen in 2-pixel steps on Timer2 and its
 * 100-step fade-out on Timer1 when closed or on Escape. It also checks the one-popup-at-a-time
 * rule. Execute runs modally, so checks meant to run while a popup is open are queued with
 * whenOpen before the call; closeAtOnce zeroes the fade counter so the popup closes at once. Where
 * steps are counted, the timers are stopped and their slots called by hand.
 */
#include "DhammapadaFixture.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "dhammapada/PhapCu.h"
#include "dhammapada/PopupSchedule.h"
#include "dhammapada/PopupTevaka.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// Counts visible top-level windows named frmPopupTevaka; each bool adds 1 or 0.
static int openPopups()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == "frmPopupTevaka" && w->isVisible();
    return n;
}

// Runs check inside the event loop of the modal window that the caller opens next.
static void whenOpen(std::function<void()> check)
{
    // The 100 ms delay lets the modal loop start before check runs.
    QTimer::singleShot(100, qApp, check);
}

// Closes the open popup at once (no fade).
static void closeAtOnce()
{
    // Find returns a QWidget, so the cast yields null and nothing happens when no popup is open.
    if (auto *p = qobject_cast<TfrmPopupTevaka *>(TfrmPopupTevaka::Find())) {
        // With the fade counter at 0, close finishes at once instead of starting the 200-step
        // fade.
        p->vCntTrans = 0;
        p->close();
    }
}

class TestPopupTevaka : public QObject
{
    Q_OBJECT
    TDhammapadaFixture fixture;

private slots:
    void init() { QVERIFY(fixture.Start()); }
    void cleanup() { fixture.Stop(); }

    void schedule_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("changeAt");   // after this many ticks the interval becomes `changed`
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QList<int>>("due");
        // Over 95 ticks with an interval of 30, the popup is due at ticks 30, 60 and 90.
        QTest::newRow("every 30 minutes") << true << 30 << 0 << 30 << 95 << QList<int>{30, 60, 90};
        // The interval becomes 7 before tick 21, and the popup is then due at 21, 28 and 35, each
        // a multiple of 7 minutes from the start.
        QTest::newRow("30 changed to 7 at minute 20") << true << 30 << 20 << 7 << 36 << QList<int>{21, 28, 35};
        QTest::newRow("every minute") << true << 1 << 0 << 1 << 4 << QList<int>{1, 2, 3, 4};
        QTest::newRow("inactive") << false << 1 << 0 << 1 << 120 << QList<int>{};
        // Intervals of zero or below never make a popup due, however many ticks pass.
        QTest::newRow("stored 0: never") << true << 0 << 0 << 0 << 120 << QList<int>{};
        QTest::newRow("stored below 0: never") << true << -5 << 0 << -5 << 120 << QList<int>{};
    }
    void schedule()
    {
        QFETCH(bool, active);
        QFETCH(int, interval);
        QFETCH(int, changeAt);
        QFETCH(int, changed);
        QFETCH(int, ticks);
        // A start time in a spring-forward night: the count follows ticks, not the clock.
        const QDateTime start(QDate(2026, 3, 29), QTime(1, 59, 30, 250));
        QDateTime run = start;
        QList<int> due;
        for (int tick = 1; tick <= ticks; ++tick) {
            // The new interval takes effect on the tick numbered changeAt + 1.
            if (tick - 1 == changeAt)
                interval = changed;
            if (PopupScheduleTick(start, run, active, interval))
                due << tick;
            // Each tick moves run forward by exactly 60000 ms, even across the clock change.
            QCOMPARE(start.msecsTo(run), qint64(tick) * 60000);
        }
        QTEST(due, "due");
    }

    void randomVerses()
    {
        QSet<int> drawn;
        int lowest = 1000, highest = 0;
        // 30000 draws over 422 values average about 71 hits each, so more than 400 distinct values
        // is expected.
        for (int i = 0; i < 30000; ++i) {
            // The upper bound is excluded: the highest value drawn is 422.
            const int v = RandomVerse(1, kVerseCount);
            lowest = qMin(lowest, v);
            highest = qMax(highest, v);
            drawn << v;
        }
        QCOMPARE(lowest, 1);
        QCOMPARE(highest, 422); // never 423
        QVERIFY2(drawn.size() > 400, qPrintable(QString::number(drawn.size())));
    }

    void showsARandomVerseInVietnamese()
    {
        // The English interface is set, yet the reference line below stays in Vietnamese.
        TDhammapadaFixture::SetInterfaceLanguage(1);
        TfrmPopupTevaka popup;
        // Returns true once a verse is loaded into the labels.
        QVERIFY(popup.NgaunhienPhapcu());
        const TVerse &v = popup.Verse;
        QVERIFY(v.NO_PHC >= 1 && v.NO_PHC < 423);
        QCOMPARE(popup.lcPali->text(), v.CONTENT_PHC_PALI);
        QCOMPARE(popup.lcViet->text(), v.CONTENT_PHC);
        QCOMPARE(popup.lcEnglish->text(), v.CONTENT_PHC_ENG);
        QCOMPARE(popup.lbPham->text(), QString::fromUtf8("(Pháp cú %1, %2)").arg(v.NO_PHC).arg(v.CHAPTER_PHC));
        QCOMPARE(popup.windowTitle(), QString("Tevaka"));
        QCOMPARE(popup.size(), QSize(560, 300));
        // Equal minimum and maximum sizes make the popup impossible to resize.
        QCOMPARE(popup.minimumSize(), popup.maximumSize());
        popup.show();
        QCOMPARE(popup.lbPham->y(), popup.lcEnglish->y() + popup.lcEnglish->height() + 16);
        // 280 is half of the 560-pixel width: English starts 12 px right of centre and Vietnamese
        // ends 12 px left of it.
        QCOMPARE(popup.lcEnglish->x(), 280 + 12);
        QCOMPARE(popup.lcViet->x() + popup.lcViet->width(), 280 - 12);
        QCOMPARE(popup.lcPali->geometry(), QRect(8, 26, 544, 72));
        QCOMPARE(popup.lcPali->font().pixelSize(), 13); // fonts as designed
        QVERIFY(popup.lcViet->font().italic());
    }

    void slidesInTwoPixelsAtATime()
    {
        TfrmPopupTevaka popup;
        QVERIFY(popup.NgaunhienPhapcu());
        // Starts right-aligned in the screen area, with its top 29 px above the bottom; it then
        // rises by its full frame height.
        popup.PlaceAtStart();
        const QRect area = popup.ScreenArea();
        QCOMPARE(popup.x(), area.x() + area.width() - popup.frameGeometry().width());
        QCOMPARE(popup.y(), area.y() + area.height() - 29);
        popup.show();
        QVERIFY(popup.Timer2->isActive());
        QCOMPARE(popup.Timer2->interval(), 20);
        popup.Timer2->stop(); // stepped by hand from here
        const int target = area.y() + area.height() - popup.frameGeometry().height() - 29;
        QCOMPARE(popup.RestTop(), target);
        int steps = 0;
        while (popup.y() > target) {
            const int before = popup.y();
            popup.Timer2Timer();
            QVERIFY(popup.y() == before - 2 || popup.y() == target);
            ++steps;
        }
        // Each step is 2 px and the last one snaps to the target, so a frame 331 px high takes
        // (331 + 1) / 2 = 166 steps.
        QCOMPARE(steps, (popup.frameGeometry().height() + 1) / 2);
        QCOMPARE(popup.y(), target);
        // A tick once at rest leaves the popup where it is.
        popup.Timer2Timer();
        QCOMPARE(popup.y(), target);
        QCOMPARE(popup.x() + popup.frameGeometry().width(), area.x() + area.width());
    }

    void slideInEndsAtRest()
    {
        TfrmPopupTevaka popup;
        QVERIFY(popup.NgaunhienPhapcu());
        popup.PlaceAtStart();
        popup.show();
        // Runs on the real 20 ms timer, allowing up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(!popup.Timer2->isActive(), 15000);
        const QRect area = popup.ScreenArea();
        QCOMPARE(popup.frameGeometry().bottom() + 1, area.y() + area.height() - 29);
    }

    void fadesOutInOneHundredSteps()
    {
        // Made on the heap with delete-on-close so the QPointer can show that the fade ends in
        // destruction.
        auto *popup = new TfrmPopupTevaka;
        QPointer<TfrmPopupTevaka> alive(popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(popup->NgaunhienPhapcu());
        popup->show();
        // The counter starts at 200 while the opacity starts at 1.0; each step takes 2 off the
        // counter and sets the opacity to counter / 255, so step 1 gives 198 / 255.
        QCOMPARE(popup->vCntTrans, 200);
        QCOMPARE(popup->windowOpacity(), 1.0);
        QVERIFY(!popup->close()); // the close box starts the fade instead
        QVERIFY(popup->isVisible());
        QVERIFY(popup->Timer1->isActive());
        QCOMPARE(popup->Timer1->interval(), 2);
        popup->Timer1->stop(); // stepped by hand from here
        for (int step = 1; step < 100; ++step) {
            popup->Timer1Timer();
            QCOMPARE(popup->vCntTrans, 200 - 2 * step);
            QCOMPARE(qRound(popup->windowOpacity() * 255), 200 - 2 * step);
            QVERIFY(popup->isVisible());
        }
        // The 100th step brings the counter to 0 and closes the popup for good.
        popup->Timer1Timer();
        QCOMPARE(popup->vCntTrans, 0);
        QTRY_VERIFY(!alive); // closed for good and destroyed
    }

    void escapeFadesToo()
    {
        TfrmPopupTevaka popup;
        popup.show();
        QTest::keyClick(&popup, Qt::Key_Escape);
        QVERIFY(popup.isVisible());
        QVERIFY(popup.Timer1->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), 10000);
        QCOMPARE(popup.vCntTrans, 0);
    }

    // One popup at a time; a minimised one comes back instead of a second.
    void onePopupAtATime()
    {
        int during = -1, afterSecond = -1;
        bool restored = false;
        whenOpen([&] {
            during = openPopups();
            // A second Execute from inside the first modal loop returns without opening another
            // popup.
            TfrmPopupTevaka::Execute(nullptr);
            afterSecond = openPopups();
            QWidget *p = TfrmPopupTevaka::Find();
            // Execute on a minimised popup restores it rather than opening a new one.
            p->showMinimized();
            TfrmPopupTevaka::Execute(nullptr);
            restored = !p->isMinimized();
            p->close(); // fades out
        });
        QElapsedTimer timer;
        timer.start();
        TfrmPopupTevaka::Execute(nullptr); // returns when the popup has faded out
        QCOMPARE(during, 1);
        QCOMPARE(afterSecond, 1);
        QVERIFY(restored);
        // 100 fade steps on a 2 ms timer take at least 200 ms.
        QVERIFY(timer.elapsed() >= 200); // 100 fade steps of at least 2 ms
        QVERIFY(!TfrmPopupTevaka::Find());
    }

    void unreadableVersesShowNoPopup()
    {
        QVERIFY(TDhammapadaFixture::Exec("DELETE FROM PHAP_CU"));
        bool opened = false;
        whenOpen([&] {
            opened = TfrmPopupTevaka::Find();
            closeAtOnce();
        });
        TfrmPopupTevaka::Execute(nullptr);
        QVERIFY(!opened);
        QTest::qWait(200); // the check runs with no popup; nothing waits for it
    }

    // The main window's minute timer, its double click in the filter box and its Dhammapada command.
    void mainWindowWiring()
    {
        TfrmMain w;
        w.show();
        QVERIFY(w.acPopupPC->isEnabled() && w.acPhapCu->isEnabled());
        // The main window's minute timer runs every 60000 ms.
        QCOMPARE(w.Timer1->interval(), 60000);
        QVERIFY(w.Timer1->isActive());
        frmTevakaDM->vPopupActive = true;
        // With the schedule active and an interval of 1 minute, every tick of the main timer is
        // due.
        frmTevakaDM->vPopupTime = 1;
        int shown = 0, second = -1;
        whenOpen([&] {
            shown = openPopups();
            w.Timer1Timer(); // due again while the first is open: dropped
            second = openPopups();
            closeAtOnce();
        });
        w.Timer1Timer();
        QCOMPARE(shown, 1);
        QCOMPARE(second, 1);
        QCOMPARE(openPopups(), 0);

        // Inactive: the schedule shows nothing; the double click shows one all the same.
        frmTevakaDM->vPopupActive = false;
        bool scheduled = false;
        whenOpen([&] {
            scheduled = openPopups() > 0;
            closeAtOnce();
        });
        for (int i = 0; i < 3; ++i)
            w.Timer1Timer();
        QVERIFY(!scheduled);
        // Lets the pending check from the queued block fire before the next whenOpen is set up.
        QTest::qWait(200);
        int clicked = 0;
        whenOpen([&] {
            clicked = openPopups();
            closeAtOnce();
        });
        // A double click in the sutta filter box opens a popup even while the schedule is
        // inactive.
        QTest::mouseDClick(w.edFilterSutta, Qt::LeftButton);
        QCOMPARE(clicked, 1);

        QString opened;
        whenOpen([&] {
            // The Dhammapada command opens TfrmPhapCu modally; reject ends its loop so trigger can
            // return.
            if (auto *window = qobject_cast<TfrmPhapCu *>(QApplication::activeModalWidget())) {
                opened = window->objectName();
                window->reject();
            }
        });
        w.acPhapCu->trigger();
        QCOMPARE(opened, QString("frmPhapCu"));
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    // Closing the popups between tests must not quit the application.
    app.setQuitOnLastWindowClosed(false);
    TestPopupTevaka t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PopupTevaka.moc"
