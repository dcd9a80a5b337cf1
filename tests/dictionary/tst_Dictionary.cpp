/*
 * Exercises the dictionary window, its word list model and the reader's lookup against the fixture
 * database. initTestCase builds the fixture, then the data modules, once for all tests. Each test
 * opens a fresh TfrmDictionary through open, or the shared main window through openMain. The
 * globals vDictionary, vLastWord, vMultiDictionary and vInterfaceLang carry state between the
 * window and the tests, so init resets the ones that decide how a window opens. window is a
 * QPointer, so it reads as null once the window has been deleted, as after closing.
 */
#include "DictionaryFixture.h"
#include "tests/support/TestSupport.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "data/dmTevaka.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryLookup.h"
#include "dictionary/EntryFormatter.h"
#include "dictionary/WordListModel.h"
#include "look/LanguageManager.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QDesktopServices>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {

// Converts a UTF-8 literal holding Vietnamese or Pāli letters into a QString.
QString u(const char *s) { return QString::fromUtf8(s); }

QVariant js(THtmlView *view, const QString &script)
{
    // Runs a script in the view and returns the script's result through runScript.
    return runScript(view, script);
}

bool loadPage(THtmlView *view, const QByteArray &html)
{
    // The spy exists before loadHtml starts, so a documentComplete signal sent during loading is
    // still caught. The wait gives up after 20 s and returns false.
    QSignalSpy done(view, &THtmlView::documentComplete);
    view->loadHtml(html);
    return done.wait(20000);
}

QStringList listedWords(TWordListModel *m)
{
    // Asking for far more rows than any fixture list holds makes rowCount cover every matching
    // headword, not just the batch fetched so far.
    m->FetchTo(100000);
    QStringList words;
    for (int i = 0; i < m->rowCount(); ++i)
        words << m->WordName(i);
    return words;
}

QVariant stored(const QString &name)
{
    // Reads a value from the current user's options key, where the window stores its state on
    // closing.
    return Registry::GetRegistryData(Registry::RootKey::CurrentUser, Registry::kOptionsKey, name);
}

} // namespace

// Installed as the handler for a URL scheme, so opening a link records the URL here instead of
// handing it to the system.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestDictionary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        // The fixture is written into the same program folder after the sample databases are
        // copied. It removes any PALIDICT.FDB already there.
        QVERIFY(home->copySampleDatabases(true, true, false));
        QString error;
        QVERIFY2(DictionaryFixture::Create(home->appDir(), DictionaryFixture::Entries(), &error), qPrintable(error));
        // The data modules are created only after the fixture exists. vIsOKDictionary confirms
        // they found a usable dictionary.
        InitAppPath();
        modules = std::make_unique<TDataModules>();
        QVERIFY(modules->Create());
        QVERIFY(frmDictionaryDM->vIsOKDictionary);
        vInterfaceLang = 0;
    }

    void init()
    {
        // Reset before each test so one test's last word or multi-dictionary mode does not decide
        // where the next window opens.
        vMultiDictionary = false;
        vLastWord.clear();
        vInterfaceLang = 0;
    }

    void cleanup()
    {
        if (window)
            delete window;
    }

    void cleanupTestCase()
    {
        // The main window is destroyed before the data modules, which were created before it.
        main.reset();
        modules.reset();
    }

    // The list procedure's prefix inputs give exactly the rows, in the same
    // order, as filtering the plain list the documented way.
    void prefixInputsMatchThePlainFilter_data()
    {
        // Four dictionaries times eleven box texts make 44 rows, including capitals, non-Latin
        // first letters and prefixes that match nothing.
        QTest::addColumn<int>("dict");
        QTest::addColumn<QString>("box");
        for (int dict : {1, 2, 5, 8})
            for (const char *box : {"d", "D", "dh", "Dhamma", "w1", "W", "do", "\xc4\x91", "\xc4\x90\xc3\xa0", "zz", "a"})
                QTest::addRow("%d %s", dict, box) << dict << u(box);
    }

    // Lists the same dictionary twice with the parameters from ListParameters: first through the
    // procedure's prefix inputs, which the model uses by default, and then with them turned off.
    // The fully fetched lists must agree in content and order.
    void prefixInputsMatchThePlainFilter()
    {
        QFETCH(int, dict);
        QFETCH(QString, box);
        TWordListModel m;
        m.SetDatabase(frmDictionaryDM->dbDictionary);
        QVERIFY(m.UsesPrefixInputs());
        const auto params = TfrmDictionary::ListParameters(box);
        QVERIFY(m.Open(dict, true, params.first, params.second));
        const QStringList fast = listedWords(&m);
        m.SetUsePrefixInputs(false);
        QVERIFY(m.Open(dict, true, params.first, params.second));
        QCOMPARE(fast, listedWords(&m));
    }

    void listParameters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QString>("mixer");
        // The first parameter is the trimmed search text and the second is the mixer. For example,
        // " dog " gives "dog" and " dog " untrimmed, while "đi" keeps "đi" and gives the mixer
        // "Đi".
        QTest::newRow("Latin") << "Dog" << "dog" << "Dog";
        QTest::newRow("Latin capitals") << "DOG" << "dog" << "DOG";
        QTest::newRow("blanks: trimmed, mixer untrimmed") << " dog " << "dog" << " dog ";
        QTest::newRow("Vietnamese first letter") << u("đi") << u("đi") << u("Đi");
        QTest::newRow("Vietnamese capitals keep theirs") << u("ÁNH") << u("Ánh") << u("ÁNH");
        QTest::newRow("Pali first letter") << u("ñāṇa") << u("ñāṇa") << u("Ñāṇa");
        QTest::newRow("Pali dotted first letter") << u("ṭhāna") << u("ṭhāna") << u("Ṭhāna");
    }

    void listParameters()
    {
        QFETCH(QString, box);
        QFETCH(QString, searchText);
        QFETCH(QString, mixer);
        const auto p = TfrmDictionary::ListParameters(box);
        QCOMPARE(p.first, searchText);
        QCOMPARE(p.second, mixer);
    }

    // Typing starts a delay rather than a search. The one search must come at least 180 ms after
    // the last key.
    void typingDelay()
    {
        open(1);
        QSignalSpy searches(window, &TfrmDictionary::wordSearchRun);
        QElapsedTimer sinceLastKey;
        QTest::keyClicks(window->edSearchWord, "do");
        sinceLastKey.start();
        QVERIFY(searches.wait(2000));
        QVERIFY2(sinceLastKey.elapsed() >= 180, qPrintable(QString::number(sinceLastKey.elapsed())));
        QTest::qWait(600); // the ticks go on counting 220..400 and never search again
        QCOMPARE(searches.count(), 1);
        // "do" in dictionary 1 lists the three dog headwords in fixture order. vLastWord follows
        // the current row.
        QCOMPARE(listed(), (QStringList{"dog", "dogma", "Dog Star"}));
        QCOMPARE(vLastWord, QString("dog"));

        // Arrows move the list, not the delay.
        QTest::keyClick(window->edSearchWord, Qt::Key_Down);
        QCOMPARE(vLastWord, QString("dogma"));
        QTest::keyClick(window->edSearchWord, Qt::Key_PageDown);
        QCOMPARE(vLastWord, QString("Dog Star"));
        QTest::keyClick(window->edSearchWord, Qt::Key_PageDown); // at the end
        QTest::keyClick(window->edSearchWord, Qt::Key_Down);
        QCOMPARE(vLastWord, QString("Dog Star"));
        QTest::keyClick(window->edSearchWord, Qt::Key_PageUp);
        QCOMPARE(vLastWord, QString("dog"));
        QTest::keyClick(window->edSearchWord, Qt::Key_Up); // at the start
        QCOMPARE(vLastWord, QString("dog"));
        QTest::qWait(400);
        QCOMPARE(searches.count(), 1);

        // Clearing the box lists every headword.
        QTest::keyClick(window->edSearchWord, Qt::Key_Backspace);
        QTest::keyClick(window->edSearchWord, Qt::Key_Backspace);
        QVERIFY(searches.wait(2000));
        QCOMPARE(searches.count(), 2);
        QCOMPARE(listed().size(), 7);
    }

    void pageKeysMoveBy24()
    {
        open(8);
        // The prefix "w" in dictionary 8 lists only w000..w399, so each PageDown or PageUp moves
        // 24 rows, for example w000 to w024.
        window->SearchingText("w");
        QCOMPARE(vLastWord, QString("w000"));
        QTest::keyClick(window->edSearchWord, Qt::Key_PageDown);
        QCOMPARE(vLastWord, QString("w024"));
        QTest::keyClick(window->edSearchWord, Qt::Key_PageDown);
        QCOMPARE(vLastWord, QString("w048"));
        QTest::keyClick(window->edSearchWord, Qt::Key_PageUp);
        QCOMPARE(vLastWord, QString("w024"));
    }

    void searchingText_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        // Rows expect the direction to switch to the paired dictionary (1 and 2, 5 and 6, 7 and 8)
        // when only that dictionary has the text.
        QTest::addColumn<QString>("headword"); // the headword shown ("" = empty list)
        QTest::addColumn<int>("rows");         // -1: not checked
        // "dogs" is no headword, so its last "s" is dropped. The box shows "dog" and the three dog
        // headwords are listed.
        QTest::newRow("dogs -> dog, not tested") << 1 << "dogs" << 1 << "dog" << u("Anh-Việt") << "dog" << 3;
        QTest::newRow("dogs from 2") << 2 << "dogs" << 1 << "dog" << u("Anh-Việt") << "dog" << 3;
        QTest::newRow("only in 2") << 1 << u("tâm") << 2 << u("tâm") << u("Việt-Anh") << u("tâm") << 1;
        // Dropping the "s" from "S" leaves an empty box, which lists the whole of dictionary 1.
        QTest::newRow("S: empty box, whole list") << 1 << "S" << 1 << "" << u("Anh-Việt") << "dog" << 7;
        QTest::newRow("blanks trimmed") << 1 << "  mind\t" << 1 << "mind" << u("Anh-Việt") << "mind" << 1;
        QTest::newRow("5 -> 6") << 5 << u("pháp") << 6 << u("pháp") << u("Việt-Pāli") << u("pháp") << 1;
        QTest::newRow("6 -> 5") << 6 << "dhamma" << 5 << "dhamma" << u("Pāli-Việt") << "dhamma" << 2;
        QTest::newRow("7 -> 8") << 7 << "mano" << 8 << "mano" << u("Pāli-Anh") << "mano" << 1;
        QTest::newRow("8 -> 7") << 8 << "go" << 7 << "go" << u("Anh-Pāli") << "go" << 1;
        QTest::newRow("in neither: stays") << 5 << "xyz" << 5 << "xyz" << u("Pāli-Việt") << "" << 0;
        QTest::newRow("several words: one text") << 1 << "dog on" << 1 << "dog on" << u("Anh-Việt") << "" << 0;
        // The last "s" is dropped even from several words: "dog is" becomes "dog i", which matches
        // nothing.
        QTest::newRow("several words, last s dropped") << 1 << "dog is" << 1 << "dog i" << u("Anh-Việt") << "" << 0;
        QTest::newRow("prefix: listed as it is") << 5 << "dham" << 5 << "dham" << u("Pāli-Việt") << "dhamma" << 2;
        // Spelling variants, only where the list is empty.
        QTest::newRow("other niggahita") << 5 << u("saṃsāra") << 5 << u("saṃsāra") << u("Pāli-Việt") << u("saṁsāra") << 1;
        QTest::newRow("other niggahita in 8") << 8 << u("ahaṃ") << 8 << u("ahaṃ") << u("Pāli-Anh") << u("ahaṁ") << 1;
        QTest::newRow("space for hyphen") << 6 << u("Niết bàn") << 6 << u("Niết bàn") << u("Việt-Pāli") << u("niết-bàn") << 1;
        QTest::newRow("lower case") << 1 << u("ĐI") << 2 << u("ĐI") << u("Việt-Anh") << u("đi") << 1;
        QTest::newRow("folded") << 1 << u("café") << 1 << u("café") << u("Anh-Việt") << "cafe" << 1;
        // Listed by both parameters, in the dictionary's order.
        QTest::newRow("capitalised headword") << 8 << "Dhamma" << 8 << "Dhamma" << u("Pāli-Anh") << "dhamma" << 2;
    }

    void searchingText()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(int, direction);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, headword);
        QFETCH(int, rows);
        // Starts in one direction, searches, and then checks the direction, box, caption, current
        // headword and row count. A shown headword must also give a non-empty entry.
        open(start);
        window->SearchingText(text);
        QCOMPARE(window->vTypeDict, direction);
        QCOMPARE(window->edSearchWord->text(), box);
        QCOMPARE(window->bsiDicts->text(), caption);
        QCOMPARE(vLastWord, headword);
        if (rows >= 0)
            QCOMPARE(listed().size(), rows);
        if (!headword.isEmpty())
            QVERIFY(!window->CurrentEntry().isEmpty());
    }

    void spellingVariants()
    {
        // A niggahita word yields the other niggahita spelling, the lowered form and the folded
        // form. A hyphenated word yields a spaced form and a folded form. Plain "dog" yields none.
        QCOMPARE(TfrmDictionary::SpellingVariants(u("Saṃsāra")),
                 (QStringList{u("Saṁsāra"), u("saṃsāra"), u("samsara")}));
        QCOMPARE(TfrmDictionary::SpellingVariants(u("niết-bàn")), (QStringList{u("niết bàn"), u("niet-ban")}));
        QCOMPARE(TfrmDictionary::SpellingVariants("dog"), QStringList{});
    }

    // Each direction keeps its own box text. After searching "dhamma" in 5, direction 2 shows an
    // empty box, and returning to 5 restores "dhamma" with the Pāli-Việt caption.
    void rememberedTexts()
    {
        open(1);
        window->SearchingText("dog");
        window->acEngPali->trigger();
        QCOMPARE(window->vTypeDict, 7);
        QCOMPARE(window->edSearchWord->text(), QString("dog"));
        window->acEVShow->trigger();
        QCOMPARE(window->vTypeDict, 1);
        QCOMPARE(window->edSearchWord->text(), QString("dog"));

        window->acPaliViet->trigger();
        window->SearchingText("dhamma");
        QCOMPARE(window->vTypeDict, 5);
        window->acVEShow->trigger();
        QCOMPARE(window->edSearchWord->text(), QString());
        window->acPaliViet->trigger();
        QCOMPARE(window->edSearchWord->text(), QString("dhamma"));
        QCOMPARE(window->bsiDicts->text(), u("Pāli-Việt"));
    }

    void directionsWithoutList_data()
    {
        QTest::addColumn<int>("code");
        // Codes 3, 4, 0 and 9 have no word list. The query stays closed and the caption is the
        // generic one.
        for (int code : {3, 4, 0, 9})
            QTest::addRow("%d", code) << code;
    }

    void directionsWithoutList()
    {
        QFETCH(int, code);
        open(code);
        QVERIFY(!window->qryWords->IsOpen());
        QCOMPARE(window->qryWords->rowCount(), 0);
        QCOMPARE(window->bsiDicts->text(), u("Từ điển"));
    }

    void opensOnLastWordWithoutFetchingAll()
    {
        // Dictionary 8 lists mano, dhamma, Dhamma and ahaṁ before w000, so w300 sits at row 4 +
        // 300 = 304. A row count under 404 shows the list was not fetched to its end to find it.
        vLastWord = "w300";
        open(8);
        QCOMPARE(window->CurrentRow(), 304);
        QCOMPARE(window->qryWords->WordName(304), QString("w300"));
        QVERIFY(window->qryWords->rowCount() < 404);
        QVERIFY(window->CurrentEntry().contains("word 300"));
        // Scrolling to the end fetches the rest.
        for (int i = 0; i < 50 && window->qryWords->rowCount() < 404; ++i) {
            window->gWords->scrollToBottom();
            QTest::qWait(10);
        }
        QCOMPARE(window->qryWords->rowCount(), 404);
    }

    void missingLastWordStaysOnFirst()
    {
        // An unknown last word leaves the first row current, and vLastWord becomes that row's
        // headword, "mano".
        vLastWord = "nothing";
        open(8);
        QCOMPARE(window->CurrentRow(), 0);
        QCOMPARE(vLastWord, QString("mano"));
    }

    void closingWritesDirectionAndWord()
    {
        open(1);
        window->acPaliEng->trigger();
        window->SearchingText("dhamma");
        QCOMPARE(vLastWord, QString("dhamma"));
        // Setting vDictionary to 1 shows that closing overwrites it with the window's direction,
        // 8, as well as storing it.
        vDictionary = 1;
        window->close();
        // Polls until the QPointer turns null, that is, until the closed window has been deleted.
        QTRY_VERIFY(!window);
        QCOMPARE(stored("Dictionary").toInt(), 8);
        QCOMPARE(stored("LastWord").toString(), QString("dhamma"));
        QCOMPARE(vDictionary, 8);
    }

    void multiDictionary()
    {
        open(5);
        window->SearchingText("dhamma");
        // The entry for dhamma in 5 lacks "teaching", which comes from dictionary 8's dhamma
        // entry. Turning multi-dictionary mode on adds that text and relabels the button while the
        // caption stays on 5.
        QCOMPARE(window->bMultiDictionary->text(), u("Hiển thị nhiều từ điển"));
        QVERIFY(!window->CurrentEntry().contains("teaching"));
        window->bMultiDictionary->click();
        QVERIFY(vMultiDictionary);
        QCOMPARE(window->bMultiDictionary->text(), QString("+ Anh"));
        QVERIFY(window->CurrentEntry().contains("teaching"));
        QCOMPARE(window->bsiDicts->text(), u("Pāli-Việt"));
        window->bMultiDictionary->click();
        QVERIFY(!vMultiDictionary);
    }

    void entryPage()
    {
        open(5);
        // entryComplete carries a success flag as its first argument.
        QSignalSpy complete(window, &TfrmDictionary::entryComplete);
        window->SearchingText("dhamma");
        QVERIFY(complete.wait(20000));
        QVERIFY(complete.last().first().toBool());
        // The entry line "-pháp+giáo pháp" is formatted as "pháp: giáo pháp" in bold. The view
        // must hold exactly vHTMLString, with the 12pt size coming from the host style sheet.
        QVERIFY(window->vHTMLString.contains(u("<b>pháp: giáo pháp<br /></b></font>")));
        QCOMPARE(window->ebContentWord->html(), window->vHTMLString.toUtf8());
        QVERIFY(window->ebContentWord->hostStyleSheet().contains("font-size: 12pt"));
        // An empty list shows the page of an empty entry.
        window->SearchingText("qqq");
        QCOMPARE(vLastWord, QString());
        QCOMPARE(window->vHTMLString, EntryFormatter::FormatEntry(QString(), vFontName));
    }

    void webLinkOpensOutside()
    {
        open(1);
        UrlCatcher catcher;
        // The handler catches the https link clicked in the entry, and the page must remain
        // unchanged afterwards. The handler is removed at the end so it does not reach other
        // tests.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QSignalSpy complete(window, &TfrmDictionary::entryComplete);
        window->SearchingText("link");
        QVERIFY(complete.wait(20000));
        const QByteArray before = window->ebContentWord->html();
        js(window->ebContentWord, "document.querySelector('a').click()");
        QTRY_COMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first(), QUrl("https://example.org/x"));
        QCOMPARE(window->ebContentWord->html(), before);
        QDesktopServices::unsetUrlHandler("https");
    }

    void copyAndLookUpSelection()
    {
        open(1);
        QSignalSpy complete(window, &TfrmDictionary::entryComplete);
        window->SearchingText("mind");
        QVERIFY(complete.wait(20000));
        QVERIFY(!window->acGotoWord->isEnabled());
        // Selects the first three characters of the first text node containing "tâm", which comes
        // from the entry "-tâm+trí". The 9 in the evaluate call is the DOM's first-ordered-node
        // result type.
        js(window->ebContentWord, "var r=document.createRange();var t=document.evaluate(\"//text()[contains(.,'tâm')]\","
                                  "document,null,9,null).singleNodeValue;r.setStart(t,0);r.setEnd(t,3);"
                                  "getSelection().removeAllRanges();getSelection().addRange(r);");
        QTRY_COMPARE(window->ebContentWord->selectedText(), u("tâm"));
        // acGotoWord is enabled only once there is a selection. Triggering it looks the text up in
        // dictionary 2, where "tâm" is a headword.
        QTRY_VERIFY(window->acGotoWord->isEnabled());
        QVERIFY(window->acCopy->isEnabled());
        window->acGotoWord->trigger();
        QCOMPARE(window->vTypeDict, 2);
        QCOMPARE(vLastWord, u("tâm"));
    }

    void longSelections_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("100") << 100;
        QTest::newRow("300") << 300;
        QTest::newRow("20000") << 20000;
    }

    void longSelections()
    {
        QFETCH(int, length);
        // Repeats a Vietnamese phrase until it reaches the length, then cuts it and trims the
        // trailing blank. The 20000 case checks a very long selection.
        QString text;
        while (text.size() < length)
            text += u("tâm là pháp chủ ");
        text = text.left(length).trimmed();
        // Selected on a Vietnamese page and looked up as one text.
        TfrmMain *m = openMain();
        // Reading language 1 sends the lookup to direction 6. The whole text lands in the box as
        // one search, and it lists nothing.
        frmTevakaDM->vLanguageSutta = 1;
        m->findChild<TDictionaryLookup *>()->LookupWord(text);
        window = TDictionaryLookup::FindDictionaryWindow();
        QVERIFY(window);
        QCOMPARE(window->vTypeDict, 6);
        QCOMPARE(window->edSearchWord->text(), text);
        QVERIFY(window->qryWords->IsOpen());
        QCOMPARE(window->qryWords->rowCount(), 0);
        QCOMPARE(vLastWord, QString());
    }

    void englishInterface()
    {
        // Installs the English language file, switches to language 1033 and sets vInterfaceLang to
        // 1. Directions 0 and 5 must then show no Vietnamese text in the window or its two menus.
        QVERIFY(QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"),
                            home->appDir() + "English.lng"));
        LangManager().ScanForLangFiles(home->appDir(), "*.lng");
        LangManager().SetLanguageID(1033);
        vInterfaceLang = 1;
        for (int code : {0, 5}) {
            open(code);
            QCOMPARE(vietnameseTextsIn(window), QStringList{});
            QCOMPARE(vietnameseTextsIn(window->ppContentWord), QStringList{});
            QCOMPARE(vietnameseTextsIn(window->ppDicts), QStringList{});
            if (code == 5)
                QCOMPARE(window->bsiDicts->text(), u("Pāli-Vietnamese"));
            // Deleting here nulls the QPointer, so the next open starts clean.
            delete window;
        }
        // Restores the default language so later tests see the Vietnamese texts again.
        LangManager().SetLanguageID(LangManager().DefaultLanguageID());
        vInterfaceLang = 0;
    }

    // Lookup from the reader.
    void lookupDirectionFromReadingLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("direction");
        // Reading language 0 maps to 5, 1 to 6 and 2 to 1. A word found only in the paired
        // dictionary, such as "pháp" on a Pāli page, moves to it, while "zebra" on an English page
        // stays in 1.
        QTest::newRow("Pali page") << 0 << "dhamma" << 5;
        QTest::newRow("Pali page, only in 6") << 0 << u("pháp") << 6;
        QTest::newRow("Vietnamese page") << 1 << u("niết-bàn") << 6;
        QTest::newRow("English page") << 2 << "dog" << 1;
        QTest::newRow("English page, not in 1 or 2") << 2 << "zebra" << 1;
    }

    void lookupDirectionFromReadingLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, word);
        QFETCH(int, direction);
        TfrmMain *m = openMain();
        frmTevakaDM->vLanguageSutta = language;
        // Loads the word as the page's only paragraph and selects it by script, so acGetWord has a
        // selection to look up.
        QVERIFY(loadPage(m->ebContent, "<html><body><p>" + word.toUtf8() + "</p></body></html>"));
        js(m->ebContent, "getSelection().selectAllChildren(document.querySelector('p'))");
        QTRY_COMPARE(m->ebContent->selectedText(), word);
        m->acGetWord->trigger();
        window = TDictionaryLookup::FindDictionaryWindow();
        QVERIFY(window);
        QCOMPARE(window->vTypeDict, direction);
        QCOMPARE(window->edSearchWord->text(), word);
        // vDictionary must end up equal to the reading language's direction, and the busy cursor
        // must have been removed.
        QCOMPARE(vDictionary, LookupDirection(language));
        QVERIFY(!QApplication::overrideCursor());
    }

    void lookupReusesTheWindow()
    {
        TfrmMain *m = openMain();
        auto *lookup = m->findChild<TDictionaryLookup *>();
        frmTevakaDM->vLanguageSutta = 2;
        vDictionary = 7;
        // vDictionary 7 decides the direction acDictionary opens. Triggering again while the
        // window is open keeps the same window and box text, and a minimised window is only
        // restored.
        m->acDictionary->trigger();
        window = TDictionaryLookup::FindDictionaryWindow();
        QVERIFY(window);
        QCOMPARE(window->vTypeDict, 7);
        window->edSearchWord->setText("x");
        m->acDictionary->trigger(); // open: nothing happens
        QCOMPARE(TDictionaryLookup::FindDictionaryWindow(), window.data());
        QCOMPARE(window->edSearchWord->text(), QString("x"));
        window->showMinimized();
        m->acDictionary->trigger(); // minimised: restored, nothing else
        QVERIFY(!window->isMinimized());
        QCOMPARE(window->edSearchWord->text(), QString("x"));
        // An English page switches the open window from 7 to 1 even when neither 1 nor 2 has the word.
        lookup->LookupWord("zebra");
        QCOMPARE(TDictionaryLookup::FindDictionaryWindow(), window.data());
        QCOMPARE(window->vTypeDict, 1);
        QCOMPARE(window->bsiDicts->text(), u("Anh-Việt"));
        QCOMPARE(window->edSearchWord->text(), QString("zebra"));
        QCOMPARE(window->qryWords->rowCount(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void ctrlRightButtonLooksUpTheWord_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("looksUp");
        // Only Ctrl with the right button looks a word up.
        QTest::newRow("Ctrl + right") << int(Qt::RightButton) << int(Qt::ControlModifier) << true;
        QTest::newRow("right alone") << int(Qt::RightButton) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl + left") << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
    }

    void ctrlRightButtonLooksUpTheWord()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, looksUp);
        TfrmMain *m = openMain();
        auto *lookup = m->findChild<TDictionaryLookup *>();
        frmTevakaDM->vLanguageSutta = 0;
        QVERIFY(loadPage(m->ebContent, "<html><body><p style='font-size:40px'>Evam <span id=w>Dhamma</span> "
                                       "x</p></body></html>"));
        // Takes the centre of the span in page pixels and scales it by the view's zoom to get the
        // point ebContentMouseDown is given. For example, a centre at (100, 30) at zoom 1.5 gives
        // (150, 45).
        const QVariantList r = js(m->ebContent, "(function(){var r=document.getElementById('w')"
                                                ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()")
                                   .toList();
        QCOMPARE(r.size(), 2);
        const qreal zoom = m->ebContent->engineView()->zoomFactor();
        const QPoint at(qRound(r[0].toDouble() * zoom), qRound(r[1].toDouble() * zoom));
        QSignalSpy looked(lookup, &TDictionaryLookup::lookedUp);
        lookup->ebContentMouseDown(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), at);
        if (!looksUp) {
            // The negative cases wait 500 ms to show that no signal arrives and no dictionary
            // window appears.
            QVERIFY(!looked.wait(500));
            QVERIFY(!TDictionaryLookup::FindDictionaryWindow());
            return;
        }
        QVERIFY(looked.wait(10000));
        // On a Pāli page (language 0), the word "Dhamma" under the point is lowered and opens
        // direction 5.
        QCOMPARE(looked.first().first().toString(), QString("dhamma")); // A-Z lowered
        window = TDictionaryLookup::FindDictionaryWindow();
        QVERIFY(window);
        QCOMPARE(window->vTypeDict, 5);
        QCOMPARE(vLastWord, QString("dhamma"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void noDictionaryDisablesLookup()
    {
        TfrmMain *m = openMain();
        // With the dictionary flag off, a lookup object made on the main window disables both
        // actions and ignores the Ctrl + right click and LookupWord.
        frmDictionaryDM->vIsOKDictionary = false;
        {
            TDictionaryLookup probe(m);
            QVERIFY(!m->acDictionary->isEnabled());
            QVERIFY(!m->acGetWord->isEnabled());
            QSignalSpy looked(&probe, &TDictionaryLookup::lookedUp);
            probe.ebContentMouseDown(Qt::RightButton, Qt::ControlModifier, QPoint(10, 10));
            probe.LookupWord("dog");
            QTest::qWait(200);
            QCOMPARE(looked.count(), 0);
            QVERIFY(!TDictionaryLookup::FindDictionaryWindow());
        }
        frmDictionaryDM->vIsOKDictionary = true;
        // Once the flag is back on, a new lookup object enables the actions again.
        TDictionaryLookup again(m);
        QVERIFY(m->acDictionary->isEnabled());
        QVERIFY(m->acGetWord->isEnabled());
    }

private:
    static int LookupDirection(int language) { return TDictionaryLookup::LookupDirection(language, -1); }

    void open(int code)
    {
        // Deletes any earlier window and sets vDictionary first, because the new window opens on
        // that direction and, as the tests show, on vLastWord.
        if (window)
            delete window;
        vDictionary = code;
        window = new TfrmDictionary(nullptr);
        window->show();
    }

    QStringList listed() { return listedWords(window->qryWords); }

    TfrmMain *openMain()
    {
        // The main window is made once and shared. Any open dictionary window is deleted, so each
        // test's lookup starts without one.
        if (!main) {
            main = std::make_unique<TfrmMain>();
            main->show();
        }
        if (auto *w = TDictionaryLookup::FindDictionaryWindow())
            delete w;
        return main.get();
    }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;
    std::unique_ptr<TfrmMain> main;
    QPointer<TfrmDictionary> window;
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // The view's scheme is registered before the QApplication is constructed.
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestDictionary t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Dictionary.moc"
