/*
 * Checks that the fast search of TSuttaTexts over kept texts and SuttaSearch::Scan over the
 * database return the same result on the sample content database. For each of the three languages,
 * queries supplies a fixed list plus words lifted from that language's own texts. Each query must
 * give the same row count and failed count, and, row by row in the same order, the same sutta,
 * sample, collection and Vietnamese name. The diacritic-blind search must then hold every sutta
 * the exact one found.
 */
#include "tests/support/TestSupport.h"
#include "common/AppGlobals.h"
#include "common/ViewHelpers.h"
#include "data/dmTevaka.h"
#include "search/SuttaSearch.h"
#include "search/SuttaTexts.h"

#include <QSqlQuery>
#include <QApplication>
#include <QtTest>
#include <memory>

// The fast search against the straightforward scan on the sample corpus:
// the same rows and samples for words and phrases taken from its own texts,
// in every reading language; and the diacritic-blind mode finds at least
// what the exact one finds.
class TestSearchSampleCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameAsScan();

private:
    QStringList queries(int lang) const;

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TfrmTevakaDM> tevaka;
};

void TestSearchSampleCorpus::initTestCase()
{
    home = std::make_unique<TestHome>();
    QVERIFY(home->copySampleDatabases(true, false, false));
    InitAppPath();
    tevaka = std::make_unique<TfrmTevakaDM>();
    // The data module is also published through the global frmTevakaDM before DataModuleCreate
    // runs.
    frmTevakaDM = tevaka.get();
    QVERIFY(tevaka->DataModuleCreate());
}

void TestSearchSampleCorpus::cleanupTestCase()
{
    tevaka.reset();
}

QStringList TestSearchSampleCorpus::queries(int lang) const
{
    // Case pairs, Vietnamese words with and without a capital Đ, and markup characters and names.
    QStringList out = {"a", "E", "the", "THE", "Bhikkhu", "dhamma", "nibbāna", QString::fromUtf8("Thế Tôn"),
                       QString::fromUtf8("đức"), QString::fromUtf8("Đức"), "&", "<", "p", "class", "qzxwv"};
    QSqlQuery q(tevaka->dbTevaka);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("select %1 from TEVAKA_CONTENT order by ID_TVC")
               .arg(QLatin1String(SuttaSearch::ContentColumn(lang))));
    int n = 0;
    while (q.next()) {
        // Only every third text is sampled: rows 0, 3, 6 and so on.
        if (n++ % 3)
            continue;
        const QStringList words = HTMLStripTags(QString::fromUtf8(q.value(0).toByteArray())).split(' ', Qt::SkipEmptyParts);
        // From each sampled text come every 37th word, its uppercase form and the two-word phrase
        // it starts; i + 1 < size keeps the second word in range.
        for (qsizetype i = 0; i + 1 < words.size(); i += 37)
            out << words[i] << words[i].toUpper() << words[i] + ' ' + words[i + 1];
    }
    return out;
}

void TestSearchSampleCorpus::sameAsScan()
{
    TSuttaTexts texts(vAppPath + "TEVAKA.FDB");
    int compared = 0, hits = 0;
    for (int lang = 0; lang < 3; ++lang) {
        QVERIFY(texts.waitReady(lang, true, 120000));
        QVERIFY(texts.count(lang) > 0);
        for (const QString &query : queries(lang)) {
            const SuttaSearch::Result fast = texts.search(lang, query, false);
            const SuttaSearch::Result scan = SuttaSearch::Scan(tevaka->dbTevaka, query, lang);
            QCOMPARE(fast.rows.size(), scan.rows.size());
            QCOMPARE(fast.failed, scan.failed);
            for (qsizetype i = 0; i < fast.rows.size(); ++i) {
                QCOMPARE(fast.rows[i].idTvc, scan.rows[i].idTvc);
                QCOMPARE(fast.rows[i].sample, scan.rows[i].sample);
                QCOMPARE(fast.rows[i].idTvk, scan.rows[i].idTvk);
                QCOMPARE(fast.rows[i].nameVie, scan.rows[i].nameVie);
            }
            QSet<int> folded;
            for (const SuttaSearch::Row &r : texts.search(lang, query, true).rows)
                folded << r.idTvc;
            for (const SuttaSearch::Row &r : fast.rows)
                QVERIFY2(folded.contains(r.idTvc), qPrintable(query));
            ++compared;
            hits += int(fast.rows.size());
        }
    }
    // The fixed list gives 15 queries per language, 45 in all, so more than 50 needs at least 6
    // drawn from the texts.
    QVERIFY(compared > 50);
    QVERIFY(hits > 0);
    qInfo("%d queries compared, %d rows", compared, hits);
}

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    TestSearchSampleCorpus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SearchSampleCorpus.moc"
