/*
 * Tests the sutta search against a small content database that the fixture builds. initTestCase
 * builds the database, installs the data module through the frmTevakaDM global and waits until
 * TSuttaTexts has finished building for languages 0 to 2. Data-driven rows then check query
 * trimming, the byte finder and the search results. For unfolded queries, every result from
 * texts->search is compared with SuttaSearch::Scan over the same database, both row by row and
 * across every word of the fixture texts. SuttaSearch::ExamineCheck is a global hook, and cleanup
 * clears it after each test so that a throwing hook cannot spill into later tests.
 */
#include "SearchFixture.h"
#include "tests/support/TestSupport.h"
#include "common/AppGlobals.h"
#include "common/ViewHelpers.h"
#include "data/dmTevaka.h"
#include "search/SuttaSearch.h"
#include "search/SuttaTexts.h"

#include <QApplication>
#include <QtTest>
#include <memory>
#include <stdexcept>

using SuttaSearch::Result;

namespace {

// Collects the idTvc of each row in result order, so comparing two of these lists checks the order
// as well as the set.
QList<int> ids(const Result &r)
{
    QList<int> out;
    for (const SuttaSearch::Row &row : r.rows)
        out << row.idTvc;
    return out;
}

// Collects each row's sample in result order, so fast and scan results must agree sample by
// sample.
QStringList samples(const Result &r)
{
    QStringList out;
    for (const SuttaSearch::Row &row : r.rows)
        out << row.sample;
    return out;
}

} // namespace

// The search's rules on a small database: what is found, where the sample
// starts and ends, and that the fast search over the kept texts gives exactly
// what the straightforward scan gives.
class TestSuttaSearch : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the content database must exist before InitAppPath and DataModuleCreate
    // run, and frmTevakaDM must point at this module before it is created, so that code reaching
    // the module through the global finds it.
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { SuttaSearch::ExamineCheck = nullptr; }

    void trim_data();
    void trim();
    void finder_data();
    void finder();
    void results_data();
    void results();
    void fastEqualsScanOnEveryWordOfTheTexts();
    void failedSuttasCountedAlike();
    void unreadableDatabaseFails();

private:
    // home owns the temporary application folder that holds TEVAKA.FDB; texts and tevaka both read
    // from it.
    std::unique_ptr<TestHome> home;
    std::unique_ptr<TfrmTevakaDM> tevaka;
    std::unique_ptr<TSuttaTexts> texts;
};

void TestSuttaSearch::initTestCase()
{
    home = std::make_unique<TestHome>();
    QString error;
    QVERIFY2(SearchFixture::CreateContentDatabase(home->appDir(), &error), qPrintable(error));
    InitAppPath();
    tevaka = std::make_unique<TfrmTevakaDM>();
    frmTevakaDM = tevaka.get();
    QVERIFY(tevaka->DataModuleCreate());
    texts = std::make_unique<TSuttaTexts>(home->appDir() + "TEVAKA.FDB");
    // Each language gets up to 60000 ms to finish its build; a language that is not ready fails
    // the whole test case.
    for (int lang = 0; lang < 3; ++lang)
        QVERIFY(texts->waitReady(lang, true, 60000));
    QCOMPARE(texts->count(1), SearchFixture::kSuttaCount);
}

// texts is released before the data module, the reverse of the order in which they were created.
void TestSuttaSearch::cleanupTestCase()
{
    texts.reset();
    tevaka.reset();
}

void TestSuttaSearch::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks") << "  dukkha  " << "dukkha";
    // The \x01 at the end is stripped like the tab, CR and LF, so characters below the space count
    // as blanks.
    QTest::newRow("control characters") << "\t\r\ndukkha\x01" << "dukkha";
    QTest::newRow("inner blanks kept") << " thus  have " << "thus  have";
    QTest::newRow("only blanks") << " \t " << "";
    // QChar::isSpace treats U+00A0 as a space, so this row shows that TrimQuery does not behave
    // like QString::trimmed.
    QTest::newRow("no-break space is not a blank") << QString::fromUtf8("\u00a0x") << QString::fromUtf8("\u00a0x");
}

void TestSuttaSearch::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(SuttaSearch::TrimQuery(text), trimmed);
}

void TestSuttaSearch::finder_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("at");
    // The "XyZ" starts at offset 100, after the 100 'a' bytes, and is followed by 100 'b' bytes.
    const QByteArray longText = QByteArray(100, 'a') + "XyZ" + QByteArray(100, 'b');
    QTest::newRow("upper case in the text") << longText << QByteArray("xyz") << 100;
    // The upper-case "AB" at offset 6 also matches, but find returns the first match at 2.
    QTest::newRow("first of several") << QByteArray("..ab..AB..ab") << QByteArray("ab") << 2;
    QTest::newRow("at the very end") << (QByteArray(40, '.') + "end") << QByteArray("end") << 40;
    QTest::newRow("one byte") << (QByteArray(33, '.') + "Q") << QByteArray("q") << 33;
    // A needle longer than the text gives -1 and is never matched against part of it.
    QTest::newRow("longer than the text") << QByteArray("abc") << QByteArray("abcd") << -1;
    // '@' (0x40) and '`' (0x60) differ by the same 0x20 bit as 'A' and 'a'. A fold that only set
    // that bit would match "@x" at 20, so the expected 22 shows that the fold is limited to A–Z.
    QTest::newRow("@ is not ` ") << (QByteArray(20, '.') + "@x`x") << QByteArray("`x") << 22;
    // Bytes of letters outside A–Z never fold: Đ (C4 90) is not đ (C4 91).
    QTest::newRow("no fold beyond A-Z") << (QByteArray(20, '.') + "\xc4\x90" + "\xc4\x91") << QByteArray("\xc4\x91")
                                        << 22;
}

void TestSuttaSearch::finder()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, needle);
    QFETCH(int, at);
    // find returns the byte offset of the first match, or -1 when there is none.
    QCOMPARE(SuttaSearch::TFinder(needle).find(text.constData(), text.size()), qsizetype(at));
}

void TestSuttaSearch::results_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QString>("firstSample");
    QTest::addColumn<int>("firstHitLength");

    // Columns are language index, query, folded flag, expected idTvc list in order, and the first
    // row's sample and hitLength; an empty list skips the sample checks.
    auto row = [](const char *name, int lang, const char *q, bool folded, QList<int> ids, const QString &sample,
                  int hit) { QTest::newRow(name) << lang << QString::fromUtf8(q) << folded << ids << sample << hit; };
    row("NIBBANA finds nibbana", 2, "NIBBANA", false, {10}, "nibbana is taught here.", 7);
    // Đ is not folded, so "Đức" finds only sutta 21. hitLength 3 counts the UTF-16 units of "Đức".
    row("Đức does not find đức", 1, "Đức", false, {21}, QString::fromUtf8("Đức Phật dạy rằng khổ (dukkha) có nguyên nhân."), 3);
    row("đức does not find Đức", 1, "đức", false, {20}, QString::fromUtf8("đức trong sạch."), 3);
    row("Pāli capitals do not fold", 0, "KOSAMBIYAṀ", false, {}, QString(), 0);
    row("A-Z fold beside Pāli letters", 0, "kosambiyaṁ", false, {400}, QString::fromUtf8("Kosambiyaṁ viharati."), 10);
    row("attribute value never found", 1, "secretword", false, {}, QString(), 0);
    row("tag name never found", 1, "title", false, {}, QString(), 0);
    row("&amp; found as &", 2, "salt & pepper", false, {31}, "salt & pepper <tag>", 13);
    row("&amp; itself not found", 2, "&amp;", false, {}, QString(), 0);
    // Suttas 40 and 420 both repeat the word, yet each gives a single row whose sample starts at
    // its first occurrence.
    row("many occurrences give one row", 2, "dukkha", false, {40, 420}, "dukkha, dukkha and again dukkha.", 6);
    // The sample starts at the hit, not at the start of the text: "Đức Phật dạy rằng khổ (" is
    // skipped.
    row("Vietnamese texts only", 1, "dukkha", false, {21}, QString::fromUtf8("dukkha) có nguyên nhân."), 6);
    row("sample at the end is shorter", 2, "final WORDS", false, {50}, "final words here", 11);
    row("sample keeps its letter case", 2, "thus have i heard", false, {51}, "Thus Have I Heard, monks, at one time.", 17);
    row("line breaks dropped, blanks shortened", 1, "nghe.Một thời Thế", false, {100},
        QString::fromUtf8("nghe.Một thời Thế Tôn trú ở Sāvatthī."), 17);
    // The sample is "edge " plus 121 'x' plus one high surrogate, 4+1+121+1 = 127 units, so the
    // 127-unit cut may split a surrogate pair.
    row("sample ends inside a pair", 2, "edge", false, {53},
        QString("edge " + QString(121, 'x')) + QChar(0xD835), 4);
    row("sample of 127 units", 2, "start.", false, {52},
        QString::fromUtf8("Start. " + SearchFixture::LongText()).left(127), 6);
    row("no hit", 2, "qzxwv", false, {}, QString(), 0);
    // Without diacritics
    row("nibbana finds nibbāna", 0, "nibbana", true, {70, 74}, QString::fromUtf8("Nibbānaṁ paramaṁ sukhaṁ."), 7);
    row("niet ban finds both spellings", 1, "niet ban", true, {71, 72}, QString::fromUtf8("Niết Bàn."), 8);
    // The hyphen matches like the blank in "niet ban", so the same suttas 71 and 72 are found.
    row("a hyphen in the query", 1, "Niết-Bàn", true, {71, 72}, QString::fromUtf8("Niết Bàn."), 8);
    row("evam me sutam", 0, "evam me sutam", true, {73}, QString::fromUtf8("Evaṁ me sutaṁ — ekaṁ samayaṁ bhagavā."), 13);
    row("Đức finds đức too", 1, "Đức", true, {20, 21}, QString::fromUtf8("đức trong sạch."), 3);
    row("NIBBANA, any case", 2, "NIBBANA", true, {10}, "nibbana is taught here.", 7);
    row("folded text inside tags never found", 1, "secretword", true, {}, QString(), 0);
    // A lone combining acute folds to an empty query, which finds no rows rather than every sutta.
    row("no fold of the query to nothing", 1, "\u0301", true, {}, QString(), 0);
}

void TestSuttaSearch::results()
{
    QFETCH(int, lang);
    QFETCH(QString, query);
    QFETCH(bool, folded);
    QFETCH(QList<int>, expected);
    QFETCH(QString, firstSample);
    QFETCH(int, firstHitLength);

    const Result fast = texts->search(lang, query, folded);
    QCOMPARE(ids(fast), expected);
    QCOMPARE(fast.failed, 0);
    if (!expected.isEmpty()) {
        QCOMPARE(fast.rows.first().sample, firstSample);
        QCOMPARE(fast.rows.first().hitLength, firstHitLength);
        // The fixture names each sutta "Kinh số" followed by its idTvc.
        QCOMPARE(fast.rows.first().nameVie, QString::fromUtf8("Kinh số %1").arg(expected.first()));
        // The fixture puts 90 suttas in each idTvk. For example, id 100 gives 1 + 99/90 = 2, and
        // id 90 gives 1 + 89/90 = 1.
        QCOMPARE(fast.rows.first().idTvk, 1 + (expected.first() - 1) / 90);
    }
    // Scan takes no folded flag, so only unfolded queries can be checked against it.
    if (!folded) {
        const Result scan = SuttaSearch::Scan(tevaka->dbTevaka, query, lang);
        QCOMPARE(ids(scan), ids(fast));
        QCOMPARE(samples(scan), samples(fast));
    }
}

// The queries are gathered into a QSet so that each distinct query is searched once per language.
void TestSuttaSearch::fastEqualsScanOnEveryWordOfTheTexts()
{
    // Every word and every pair of words of the Vietnamese and English texts,
    // in the case they are written in and in upper case.
    for (int lang = 0; lang < 3; ++lang) {
        QSet<QString> queries;
        for (int id : {21, 31, 40, 51, 52, 53, 100, 400, 420}) {
            // Tags are stripped before splitting, so the queries hold only visible text, never tag
            // names or attributes.
            const QStringList words = HTMLStripTags(QString::fromUtf8(SearchFixture::Content(id, lang)))
                                          .split(' ', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i < words.size(); ++i) {
                queries << words[i] << words[i].toUpper();
                if (i + 1 < words.size())
                    queries << words[i] + ' ' + words[i + 1];
            }
        }
        // Single letters, punctuation, bits of markup and an entity name are added, where the fast
        // index and the scan are most likely to differ.
        queries << "a" << "A" << "." << "<" << ">" << "&" << "&lt;" << "p" << "html";
        for (const QString &q : std::as_const(queries)) {
            const Result fast = texts->search(lang, q, false);
            const Result scan = SuttaSearch::Scan(tevaka->dbTevaka, q, lang);
            QVERIFY2(ids(fast) == ids(scan), qPrintable(q));
            QVERIFY2(samples(fast) == samples(scan), qPrintable(q));
        }
    }
}

// Sutta 300 does not contain "dukkha", yet failed is 2. The failure is counted for each sutta that
// could not be examined, not for each hit lost.
void TestSuttaSearch::failedSuttasCountedAlike()
{
    SuttaSearch::ExamineCheck = [](int idTvc) {
        if (idTvc == 40 || idTvc == 300)
            throw std::runtime_error("unreadable");
    };
    // The texts are built after the hook is installed, so the shared instance, which was built
    // without it, is not used here.
    TSuttaTexts fresh(home->appDir() + "TEVAKA.FDB");
    QVERIFY(fresh.waitReady(2, true, 60000));
    const Result scan = SuttaSearch::Scan(tevaka->dbTevaka, "dukkha", 2);
    QCOMPARE(scan.failed, 2);
    QCOMPARE(ids(scan), QList<int>({420})); // 40 could not be searched; the scan went on
    // The folded search must report the same two failures as the unfolded one.
    for (bool folded : {false, true}) {
        const Result fast = fresh.search(2, "dukkha", folded);
        QCOMPARE(fast.failed, 2);
        QCOMPARE(ids(fast), QList<int>({420}));
    }
}

// A database that cannot be opened ends the build in State::Failed. buildFinished is emitted
// exactly once, with false as its second argument, and search then returns no rows instead of
// blocking.
void TestSuttaSearch::unreadableDatabaseFails()
{
    TSuttaTexts missing(home->appDir() + "NO-SUCH.FDB");
    QSignalSpy finished(&missing, &TSuttaTexts::buildFinished);
    QVERIFY(!missing.waitReady(1, false, 60000));
    QCOMPARE(missing.state(1), TSuttaTexts::State::Failed);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QVERIFY(missing.search(1, "dukkha", false).rows.isEmpty());
}

int main(int argc, char **argv)
{
    // prepareTestEnvironment runs before the application object is constructed.
    prepareTestEnvironment();
    QApplication app(argc, argv);
    TestSuttaSearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SuttaSearch.moc"
