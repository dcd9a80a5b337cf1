/*
 * Drives the Dhammapada learning window TfrmPhapCu through Qt Test, with a fixture database
 * started before each test and stopped after it. Each test builds its own window, picks a view
 * through bcTypeView (0 and 1 show the slide page, 2 the full card view), and checks widget
 * visibility, the From/To spin-box corrections, the slideshow timer, chapter navigation, when
 * recitation is enabled, the interface language and skin colours. Slideshow tests call
 * tmSlideTimer directly instead of waiting on the timer, so each verse sequence is fixed. cleanup
 * restores the palette saved in initTestCase and clears the application style sheet, so a skin
 * applied by one test does not leak into the next.
 */
#include "DhammapadaFixture.h"
#include "common/AppGlobals.h"
#include "dhammapada/PaliVoicePlayer.h"
#include "dhammapada/PhapCu.h"
#include "dhammapada/ReadableColor.h"
#include "dhammapada/VerseCards.h"
#include "look/DMInterface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QMessageBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using TSteps = QList<QPair<QString, int>>;

class TestPhapCu : public QObject
{
    Q_OBJECT
    TDhammapadaFixture fixture;
    // Application palette saved once before any test runs, so cleanup can put back whatever a skin
    // test changed.
    QPalette platform;

    // Index 0 is the in-order slideshow, 1 the random slideshow and 2 the full card view, as the
    // tests below use them.
    static void choose(TfrmPhapCu &w, int view) { w.bcTypeView->setCurrentIndex(view); }
    // Tests rely on a change of current chapter row reloading the verse cards for that chapter.
    static void chapterRow(TfrmPhapCu &w, int row) { w.gChapters->setCurrentIndex(w.qryChapters->index(row, 0)); }
    // Reads the verse number from each card's lbNO_PHC label, in card order; a label that is not a
    // number reads as 0.
    static QList<int> cardNumbers(TfrmPhapCu &w)
    {
        QList<int> numbers;
        for (int i = 0; i < w.gAllPhapCu->Count(); ++i)
            numbers << w.gAllPhapCu->Card(i)->findChild<QLabel *>("lbNO_PHC")->text().toInt();
        return numbers;
    }
    // Reads the palette's text colour, not the painted pixels; paintedRed checks what actually
    // reaches the screen.
    static QColor textColour(QWidget *w) { return w->palette().color(QPalette::WindowText); }
    // True when the label is painted with some red text (its strongest red pixel).
    static bool paintedRed(QWidget *label)
    {
        const QImage image = label->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The red channel must beat both green and blue by more than 60: (150, 40, 40)
                // gives 150 - 40 = 110 and counts, while a grey like (100, 100, 100) gives 0.
                if (c.red() - qMax(c.green(), c.blue()) > 60)
                    return true;
            }
        return false;
    }

private slots:
    void initTestCase() { platform = QApplication::palette(); }
    // A failed fixture start fails the test here, before any window is built.
    void init() { QVERIFY(fixture.Start()); }
    void cleanup()
    {
        // Undoes any skin applied in skinsKeepVersesReadable; without this, later tests would
        // measure colours under that skin.
        QApplication::setPalette(platform);
        qApp->setStyleSheet(QString());
        fixture.Stop();
    }

    void opensOnTheFullView()
    {
        TfrmPhapCu w;
        w.show();
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Vui học cùng Pháp Cú"));
        QCOMPARE(w.bcTypeView->currentIndex(), 2);
        QCOMPARE(w.pcPhapCu->currentWidget(), w.tsAll);
        // Every slideshow control on the toolbar must be hidden in the full view; the object name
        // goes into the failure message so the offending widget is named.
        for (QWidget *c : std::initializer_list<QWidget *>{w.seFrom, w.seTo, w.beiAutoChange, w.seInterval, w.txtSecond,
                                                           w.bsAutoLabel, w.barPhapCu->widgetForAction(w.acPlay),
                                                           w.barPhapCu->widgetForAction(w.acPause),
                                                           w.barPhapCu->widgetForAction(w.acStop)})
            QVERIFY2(!c->isVisibleTo(&w), qPrintable(c->objectName()));
        QVERIFY(w.btnVoiceSpeak->isVisibleTo(&w));
        QVERIFY(!w.PlayerShown());
        QVERIFY(!w.mpPaliVoice->isVisibleTo(&w));
        QCOMPARE(w.seFrom->value(), 1);
        QCOMPARE(w.seTo->value(), 423);
        QCOMPARE(w.seInterval->value(), 10);
        // The 10-second interval in the spin box becomes 10 × 1000 = 10000 ms on the timer.
        QCOMPARE(w.tmSlide->interval(), 10000);
        QVERIFY(!w.tmSlide->isActive());
        QVERIFY(w.beiAutoChange->isChecked());
        QCOMPARE(w.vNumPC, 1);
        for (QLabel *l : {w.lcPali, w.lcViet, w.lcEnglish, w.lbPham})
            QVERIFY(l->isHidden());
        // Chapters 1 to 23, the first current with its verses as cards.
        QCOMPARE(w.qryChapters->rowCount(), 23);
        QCOMPARE(w.gChapters->currentIndex().row(), 0);
        QCOMPARE(w.qryChapters->item(0, 1)->text(), QString::fromUtf8("Phẩm Song Yếu"));
        QVERIFY(!w.gChapters->isColumnHidden(1));
        QVERIFY(w.gChapters->isColumnHidden(2));
        QVERIFY(w.gChapters->isColumnHidden(3));
        // Chapter 1 holds verses 1 and 2, so exactly two cards are built.
        QCOMPARE(cardNumbers(w), (QList<int>{1, 2}));
        QCOMPARE(w.gAllPhapCu->CurrentIndex(), 0);
        QVERIFY(w.lbNoChapters->isHidden());
        // Pali in maroon on a light page, the Vietnamese verse right-aligned.
        QWidget *card = w.gAllPhapCu->Card(0);
        QCOMPARE(textColour(card->findChild<QLabel *>("lbCONTENT_PHC_PALI")), kMaroon);
        QVERIFY(card->findChild<QLabel *>("lbCONTENT_PHC")->alignment() & Qt::AlignRight);
        QVERIFY(card->findChild<QLabel *>("lbCONTENT_PHC")->text().startsWith(QString::fromUtf8("Tâm đi trước")));
        QVERIFY(card->width() >= 400);
    }

    void viewChange()
    {
        TfrmPhapCu w;
        w.show();
        for (int view : {0, 1}) {
            choose(w, view);
            QCOMPARE(w.pcPhapCu->currentWidget(), w.tsSlide);
            // The toolbar shows and hides its widgets when it lays itself out.
            QTRY_VERIFY(w.seFrom->isVisible() && w.seInterval->isVisible() && w.beiAutoChange->isVisible());
            QVERIFY(w.barPhapCu->widgetForAction(w.acPlay)->isVisible());
            QTRY_VERIFY(!w.btnVoiceSpeak->isVisible());
            QVERIFY(!w.acPaliSpeak->isEnabled());
            QVERIFY(!w.PlayerShown());
        }
        // A running slideshow keeps running behind the full view.
        choose(w, 0);
        // Play is started in the in-order view, then the test switches to the full view to see
        // that the timer survives the switch.
        w.acPlay->trigger();
        choose(w, 2);
        QVERIFY(w.tmSlide->isActive());
        QCOMPARE(w.pcPhapCu->currentWidget(), w.tsAll);
        QTRY_VERIFY(w.btnVoiceSpeak->isVisible());
        QVERIFY(w.acPaliSpeak->isEnabled()); // verse 1 has a recording
        QTRY_VERIFY(!w.seFrom->isVisible());
    }

    void ranges_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<TSteps>("steps");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("next");
        // Setting To to 10 while From is 420 raises To to 420, and the in-order next verse follows
        // From.
        QTest::newRow("To below From becomes From") << 0 << TSteps{{"from", 420}, {"to", 10}} << 420 << 420 << 420;
        // From 200 above To 100 sends From back to 1, and the next verse with it.
        QTest::newRow("From above To resets From to 1") << 0 << TSteps{{"to", 100}, {"from", 200}} << 1 << 100 << 1;
        QTest::newRow("From equal to To stays") << 1 << TSteps{{"to", 7}, {"from", 7}} << 7 << 7 << 1;
        QTest::newRow("in order: From is the next verse") << 0 << TSteps{{"from", 50}} << 50 << 423 << 50;
        // In the random view, moving From leaves vNumPC at its starting value of 1.
        QTest::newRow("at random: the next in-order verse stays") << 1 << TSteps{{"from", 50}} << 50 << 423 << 1;
        // 0 and 500 lie outside the spin boxes' 1 to 423 range and are clamped to the limits.
        QTest::newRow("limits") << 0 << TSteps{{"from", 0}, {"to", 500}} << 1 << 423 << 1;
    }
    void ranges()
    {
        QFETCH(int, view);
        QFETCH(TSteps, steps);
        TfrmPhapCu w;
        w.show();
        choose(w, view);
        // Steps run in their listed order because each setValue can correct the other spin box.
        for (const auto &[field, value] : steps)
            (field == "from" ? w.seFrom : w.seTo)->setValue(value);
        QTEST(w.seFrom->value(), "from");
        QTEST(w.seTo->value(), "to");
        QTEST(w.vNumPC, "next");
    }

    void interval_data()
    {
        QTest::addColumn<int>("entered");
        QTest::addColumn<int>("milliseconds");
        // Seconds times 1000 give milliseconds; entries outside 3 to 600 are clamped by the spin
        // box first, so 1 gives 3000 and 1000 gives 600000.
        QTest::newRow("lowest") << 3 << 3000;
        QTest::newRow("below the range") << 1 << 3000;
        QTest::newRow("highest") << 600 << 600000;
        QTest::newRow("above the range") << 1000 << 600000;
        QTest::newRow("a minute") << 60 << 60000;
    }
    void interval()
    {
        QFETCH(int, entered);
        TfrmPhapCu w;
        // The window is never shown here: the timer interval follows the spin box without it.
        w.seInterval->setValue(entered);
        QTEST(w.tmSlide->interval(), "milliseconds");
    }

    // Play shows a verse at once; every tick of the running timer the next.
    void slideshow_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("shown");
        // In order, the count wraps from 423 back to 1.
        QTest::newRow("in order past 423 to 1") << 0 << 420 << 423 << QList<int>{420, 421, 422, 423, 1};
        // The in-order slideshow runs past To: with From 5 and To 6 it goes on to 7 and 8.
        QTest::newRow("in order not bounded by To") << 0 << 5 << 6 << QList<int>{5, 6, 7, 8};
        // QList<int>(40, 5) is forty copies of 5; random draws come from From up to but excluding
        // To, so 5 to 6 can only give 5.
        QTest::newRow("random 5 to 6 is always 5") << 1 << 5 << 6 << QList<int>(40, 5);
        // With equal bounds the draw still returns that one verse rather than nothing.
        QTest::newRow("random 7 to 7 is always 7") << 1 << 7 << 7 << QList<int>(40, 7);
        // The excluded upper bound means 423 is never drawn here.
        QTest::newRow("random 422 to 423 never 423") << 1 << 422 << 423 << QList<int>(40, 422);
    }
    void slideshow()
    {
        QFETCH(int, view);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, shown);
        TfrmPhapCu w;
        w.show();
        choose(w, view);
        w.seTo->setValue(to);
        w.seFrom->setValue(from);
        QList<int> seen;
        w.acPlay->trigger();
        QVERIFY(w.tmSlide->isActive());
        // Play shows its first verse at once, so it is recorded before any tick.
        seen << w.ShownVerse.NO_PHC;
        while (seen.size() < shown.size()) {
            w.tmSlideTimer();
            seen << w.ShownVerse.NO_PHC;
        }
        QCOMPARE(seen, shown);
        for (QLabel *l : {w.lcPali, w.lcViet, w.lcEnglish, w.lbPham})
            QVERIFY(l->isVisible());
        // The English label shows the English text of the verse just shown.
        QCOMPARE(w.lcEnglish->text(), w.ShownVerse.CONTENT_PHC_ENG);
    }

    void randomDrawsSpreadOverTheRange()
    {
        TfrmPhapCu w;
        choose(w, 1);
        w.seFrom->setValue(10);
        w.seTo->setValue(30);
        QSet<int> drawn;
        // With 2000 draws over 20 values, the chance of any value never appearing is about 20 ×
        // 0.95^2000, roughly e^-100, so a missing value points to a biased draw.
        for (int i = 0; i < 2000; ++i) {
            const int v = w.NextVerseNumber();
            // The range is half-open, [10, 30): 30 is never valid.
            QVERIFY2(v >= 10 && v < 30, qPrintable(QString::number(v)));
            drawn << v;
        }
        QCOMPARE(drawn.size(), 20); // every verse from 10 to 29, drawn in well under a second
    }

    void stopPauseAndPlay()
    {
        TfrmPhapCu w;
        w.show();
        choose(w, 0);
        w.seFrom->setValue(50);
        w.acPlay->trigger();
        QCOMPARE(w.ShownVerse.NO_PHC, 50);
        w.acPause->trigger();
        QVERIFY(!w.tmSlide->isActive());
        w.acPlay->trigger();
        // Play after Pause advances from the paused verse 50 rather than repeating it.
        QCOMPARE(w.ShownVerse.NO_PHC, 51); // Pause keeps the place
        w.acStop->trigger();
        QVERIFY(!w.tmSlide->isActive());
        // Stop resets the next verse to 1 while the From spin box keeps 50.
        QCOMPARE(w.vNumPC, 1);
        w.acPlay->trigger();
        QCOMPARE(w.ShownVerse.NO_PHC, 1); // Stop starts again at verse 1, not at From
        QCOMPARE(w.seFrom->value(), 50);
    }

    void autoAdvanceUntickedKeepsTheVerse()
    {
        TfrmPhapCu w;
        w.show();
        choose(w, 0);
        w.seFrom->setValue(3);
        w.acPlay->trigger();
        // Unticking after Play keeps the timer running but freezes the verse on each tick.
        w.beiAutoChange->setChecked(false);
        for (int i = 0; i < 3; ++i)
            w.tmSlideTimer();
        QVERIFY(w.tmSlide->isActive());
        QCOMPARE(w.ShownVerse.NO_PHC, 3);
        w.beiAutoChange->setChecked(true);
        w.tmSlideTimer();
        QCOMPARE(w.ShownVerse.NO_PHC, 4);
        // A stopped timer's late tick changes nothing.
        w.acPause->trigger();
        w.tmSlideTimer();
        QCOMPARE(w.ShownVerse.NO_PHC, 4);
    }

    void slideLayout()
    {
        TfrmPhapCu w;
        // An odd width of 1001 checks that the half-width is taken with integer division; the
        // second width of 820 checks that a resize lays the labels out again.
        w.resize(1001, 600);
        w.show();
        choose(w, 0);
        w.acPlay->trigger();
        for (int width : {1001, 820}) {
            w.resize(width, 600);
            // Lets the resize event reach the window so the labels are placed before their
            // geometry is read.
            QCoreApplication::processEvents();
            const int half = w.tsSlide->width() / 2;
            // English starts 12 px right of the page centre and Vietnamese ends 12 px left of it;
            // Pali is centred, and the reference line sits 20 px below English.
            QCOMPARE(w.lcEnglish->x(), half + 12);
            QCOMPARE(w.lcViet->x() + w.lcViet->width(), half - 12);
            QCOMPARE(w.lcPali->x(), half - w.lcPali->width() / 2);
            QCOMPARE(w.lbPham->x(), w.lcEnglish->x());
            QCOMPARE(w.lbPham->y(), w.lcEnglish->y() + w.lcEnglish->height() + 20);
            // At the narrower width the Vietnamese label must not be pushed past the left edge.
            QVERIFY(w.lcViet->x() >= 0);
        }
        QVERIFY(w.lcViet->font().italic() && w.lcEnglish->font().italic() && w.lbPham->font().italic());
        QCOMPARE(w.lcPali->font().pointSize(), 12);
        QCOMPARE(w.lbPham->font().pointSize(), 11);
        QCOMPARE(textColour(w.lcPali), kMaroon);
    }

    void referenceLine_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("reference");
        QTest::newRow("Vietnamese") << 0 << QString::fromUtf8("(Pháp cú 1, Phẩm Song Yếu)");
        QTest::newRow("English") << 1 << QString("(Dhammapada 1, Pairs)");
    }
    void referenceLine()
    {
        QFETCH(int, lang);
        TDhammapadaFixture::SetInterfaceLanguage(lang);
        TfrmPhapCu w;
        w.show();
        choose(w, 0);
        w.acPlay->trigger();
        QTEST(w.lbPham->text(), "reference");
    }

    void recordingEnablesRecitation()
    {
        // Only verse 2 loses its recording, so the two cards of chapter 1 differ in whether
        // recitation is enabled.
        QVERIFY(TDhammapadaFixture::Exec("UPDATE PHAP_CU SET VOICE_PALI = NULL WHERE NO_PHC = 2"));
        TfrmPhapCu w;
        w.show();
        QCOMPARE(w.gAllPhapCu->CurrentVerse()->NO_PHC, 1);
        QVERIFY(w.acPaliSpeak->isEnabled());
        w.gAllPhapCu->SetCurrentIndex(1); // verse 2, its recording removed
        QVERIFY(!w.acPaliSpeak->isEnabled());
        // A click on a card makes it current and re-evaluates the recitation action for it.
        QTest::mouseClick(w.gAllPhapCu->Card(0), Qt::LeftButton);
        QCOMPARE(w.gAllPhapCu->CurrentIndex(), 0);
        QVERIFY(w.acPaliSpeak->isEnabled());
        chapterRow(w, 2); // chapter 3: verses 4 to 23, none recorded
        QCOMPARE(cardNumbers(w).first(), 4);
        QCOMPARE(cardNumbers(w).size(), 20);
        QVERIFY(!w.acPaliSpeak->isEnabled());
        // The action stays in the verse context menu even while it is disabled.
        QVERIFY(w.ppVerse->actions().contains(w.acPaliSpeak));
        // Back to a recorded verse: enabled, and the player stays hidden.
        w.ShowPlayer(true);
        chapterRow(w, 0);
        QVERIFY(w.acPaliSpeak->isEnabled());
        QVERIFY(!w.PlayerShown());
    }

    void chapterNavigator()
    {
        TfrmPhapCu w;
        w.show();
        // Navigator actions are looked up by object name.
        auto trigger = [&](const char *name) { w.findChild<QAction *>(name)->trigger(); };
        trigger("acChapterLast");
        // 23 chapters put the last one at row 22, and it ends with verse 423.
        QCOMPARE(w.gChapters->currentIndex().row(), 22);
        QCOMPARE(cardNumbers(w).last(), 423);
        trigger("acChapterPrior");
        QCOMPARE(w.gChapters->currentIndex().row(), 21);
        // Refresh keeps the current chapter row.
        trigger("acChapterRefresh");
        QCOMPARE(w.gChapters->currentIndex().row(), 21);
        trigger("acChapterFirst");
        QCOMPARE(cardNumbers(w), (QList<int>{1, 2}));
        trigger("acChapterNext");
        QCOMPARE(cardNumbers(w), (QList<int>{3}));
    }

    void noVersesShowsTheEmptyText()
    {
        // With every verse deleted, no chapters load and the empty-list label shows instead.
        QVERIFY(TDhammapadaFixture::Exec("DELETE FROM PHAP_CU"));
        TfrmPhapCu w;
        w.show();
        QCOMPARE(w.qryChapters->rowCount(), 0);
        QVERIFY(w.lbNoChapters->isVisible());
        QCOMPARE(w.gAllPhapCu->Count(), 0);
        QVERIFY(!w.acPaliSpeak->isEnabled());
        choose(w, 0);
        w.acPlay->trigger(); // nothing to show, nothing breaks
        QVERIFY(w.lcPali->isHidden());
    }

    // No writable recording file: the notice, in Vietnamese in both interfaces, and the window goes on.
    void recordingFileNotWritable_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("Vietnamese") << 0;
        QTest::newRow("English") << 1;
    }
    void recordingFileNotWritable()
    {
        QFETCH(int, lang);
        TDhammapadaFixture::SetInterfaceLanguage(lang);
        // A folder made at the recording's file path means the file cannot be written.
        QVERIFY(QDir().mkpath(TfrmPhapCu::VoiceFileName())); // a folder where the file should go
        TfrmPhapCu w;
        w.show();
        w.acPaliSpeak->trigger();
        QVERIFY(w.msgPaliVoice);
        QCOMPARE(w.msgPaliVoice->text(), QString::fromUtf8("Không đọc được!"));
        QVERIFY(!w.PlayerShown());
        QVERIFY(!w.mpPaliVoice->Player());
        // A second trigger while the notice is open must not stack another message box.
        w.acPaliSpeak->trigger(); // one notice at a time
        QCOMPARE(w.findChildren<QMessageBox *>().size(), 1);
        w.msgPaliVoice->button(QMessageBox::Ok)->click();
        // The notice goes away asynchronously after the click, so the test waits for the pointer
        // to clear.
        QTRY_VERIFY(!w.msgPaliVoice);
        chapterRow(w, 1);
        // Chapter 2 holds only verse 3; reloading it shows the window still works after the
        // failure.
        QCOMPARE(cardNumbers(w), (QList<int>{3}));
    }

    // Without a sound device no player is made: the notice, and the window goes on.
    void noAudioDevice()
    {
        TfrmPhapCu w;
        w.show();
        w.acPaliSpeak->trigger();
        QVERIFY(w.msgPaliVoice);
        QCOMPARE(w.msgPaliVoice->text(), QString::fromUtf8("Không đọc được!"));
        QVERIFY(!w.mpPaliVoice->Player());
        QVERIFY(!w.PlayerShown());
        // The recording is written to the file before playback fails, and the file holds verse 1's
        // bytes exactly.
        QFile written(TfrmPhapCu::VoiceFileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), TDhammapadaFixture::Voice(1));
        w.msgPaliVoice->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!w.msgPaliVoice);
        choose(w, 0);
        w.acPlay->trigger();
        QCOMPARE(w.ShownVerse.NO_PHC, 1);
    }

    void englishInterface()
    {
        TDhammapadaFixture::SetInterfaceLanguage(1);
        TfrmPhapCu w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Learning with the Dhammapada"));
        // The English interface hides the Vietnamese chapter-name column 1 and shows the English
        // column 3.
        QVERIFY(w.gChapters->isColumnHidden(1));
        QVERIFY(!w.gChapters->isColumnHidden(3));
        QCOMPARE(w.qryChapters->item(0, 3)->text(), QString("Pairs"));
        choose(w, 0);
        w.acPlay->trigger();
        // The verses themselves are content, not interface.
        QStringList content;
        for (int i = 0; i < w.gAllPhapCu->Count(); ++i)
            content << w.gAllPhapCu->Card(i)->findChild<QLabel *>("lbCONTENT_PHC")->text();
        // Verse texts on the cards and the Vietnamese slide label are allowed; any other
        // Vietnamese text in the window fails the test and is listed in the message.
        content << w.lcViet->text();
        const QStringList found = vietnameseTextsIn(&w, content);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }

    void readableColour_data()
    {
        QTest::addColumn<QColor>("designed");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("maroon on white") << kMaroon << QColor(Qt::white) << true;
        QTest::newRow("maroon on a light skin") << kMaroon << QColor("#e6eef8") << true;
        QTest::newRow("maroon on Night") << kMaroon << QColor("#2b2a30") << false;
        QTest::newRow("maroon on black") << kMaroon << QColor(Qt::black) << false;
        QTest::newRow("maroon on Midnight") << kMaroon << QColor("#1e2838") << false;
        QTest::newRow("dark grey on Midnight") << QColor(69, 69, 69) << QColor("#1e2838") << false;
        QTest::newRow("light grey on white") << QColor(200, 200, 200) << QColor(Qt::white) << false;
    }
    void readableColour()
    {
        QFETCH(QColor, designed);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor c = ReadableColor(designed, background);
        // 4.5:1 is the WCAG AA minimum contrast for normal text; whatever colour comes back must
        // reach it.
        QVERIFY2(ContrastRatio(c, background) >= 4.5, qPrintable(c.name()));
        // A colour that already contrasts enough comes back unchanged; otherwise it is replaced,
        // as with light grey on white.
        QCOMPARE(c == designed, kept);
        if (designed == kMaroon)
            QVERIFY(c.red() > c.green() && c.red() > c.blue()); // still a red
    }

    void skinsKeepVersesReadable_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("light") << "Calm Blue";
        QTest::newRow("dark") << "Night";
        QTest::newRow("darker") << "Midnight";
    }
    void skinsKeepVersesReadable()
    {
        QFETCH(QString, skin);
        // The skin comes from AllSkins.skinres in the application folder and is applied
        // application-wide; cleanup undoes it.
        QVERIFY(InterfaceDM->LoadUserSkin(vAppPath + "AllSkins.skinres", skin));
        InterfaceDM->ApplyUserSkin();
        TfrmPhapCu w;
        w.show();
        choose(w, 0);
        w.acPlay->trigger();
        // Slide labels are measured against the slide page's Window colour, while cards use their
        // Base colour below.
        const QColor page = w.tsSlide->palette().color(QPalette::Window);
        for (QLabel *l : {w.lcPali, w.lcViet, w.lcEnglish, w.lbPham})
            QVERIFY2(ContrastRatio(textColour(l), page) >= 4.5, qPrintable(l->objectName() + " " + textColour(l).name() + " on " + page.name() + " " + l->styleSheet()));
        QVERIFY(textColour(w.lcPali).red() > textColour(w.lcPali).green());
        QWidget *card = w.gAllPhapCu->Card(0);
        const QColor base = card->palette().color(QPalette::Base);
        QVERIFY(ContrastRatio(textColour(card->findChild<QLabel *>("lbCONTENT_PHC_PALI")), base) >= 4.5);
        QVERIFY(ContrastRatio(textColour(card->findChild<QLabel *>("lbNO_PHC")), base) >= 4.5);
        // Painted so too: the skin's style sheet does not paint over the red.
        QVERIFY(paintedRed(card->findChild<QLabel *>("lbCONTENT_PHC_PALI")));
        QVERIFY(paintedRed(w.lcPali));
        // The colour leaves the sizes alone: Pali at 12 points like the translations.
        QCOMPARE(QFontInfo(w.lcPali->font()).pointSize(), 12);
        QCOMPARE(QFontInfo(w.lcViet->font()).pointSize(), 12);
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    qputenv("PULSE_SERVER", "unix:/nonexistent/tevaka-no-sound"); // no sound device, whatever the machine has
    QApplication app(argc, argv);
    TestPhapCu t;
    // qExec runs the private slots in declaration order, calling init before each test and cleanup
    // after it.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PhapCu.moc"
