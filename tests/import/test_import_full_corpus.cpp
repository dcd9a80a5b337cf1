/*
 * Runs a full import of the shared corpus into a temporary directory and checks the content and
 * dictionary databases against figures read from the corpus's own manifest. It also scans every
 * stored page for structural faults. The corpus is found through TEVAKA_CORPUS or one of two paths
 * relative to the source tree, and the test is skipped when no manifest is found there.
 */
#include "Importer.h"
#include "data/Firebird.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

// Imports the shared corpus, when it is there, and checks the databases
// against its manifest: what only the real data can show.
class TestImportFullCorpus : public QObject
{
    Q_OBJECT
private slots:
    void counts()
    {
        // The environment variable takes precedence: the loop fills corpus only while it is still
        // empty, trying the nearer location first.
        QString corpus = qEnvironmentVariable("TEVAKA_CORPUS");
        // Beside the main checkout, or two levels up from a worktree.
        for (const char *candidate : {TEVAKA_SOURCE_DIR "/../shared/corpus", TEVAKA_SOURCE_DIR "/../../shared/corpus"})
            if (corpus.isEmpty() && QFileInfo::exists(QString::fromUtf8(candidate) + "/manifest/leaves.tsv"))
                corpus = QString::fromUtf8(candidate);
        // Checked again after the search, because TEVAKA_CORPUS may name a directory that has no
        // manifest.
        if (!QFileInfo::exists(corpus + "/manifest/leaves.tsv"))
            QSKIP("no shared corpus here");
        QTemporaryDir out;
        Importer importer(corpus, out.path());
        QVERIFY2(importer.Run(), qPrintable(importer.errors.join('\n')));

        // Expected figures from the manifest itself.
        QHash<int, int> perCollection;
        QFile leaves(corpus + "/manifest/leaves.tsv");
        QVERIFY(leaves.open(QIODevice::ReadOnly));
        // Skips the header line, then counts rows by their second tab-separated field, the
        // collection number. Rows with fewer than two fields, such as a blank last line, are
        // ignored.
        leaves.readLine();
        while (!leaves.atEnd()) {
            const QList<QByteArray> f = leaves.readLine().split('\t');
            if (f.size() > 1)
                ++perCollection[f[1].toInt()];
        }
        QFile countsFile(corpus + "/manifest/dict-counts.json");
        QVERIFY(countsFile.open(QIODevice::ReadOnly));
        const QJsonObject dictCounts = QJsonDocument::fromJson(countsFile.readAll()).object();

        QSqlDatabase content, dict;
        QVERIFY(Firebird::Open(content, "content", out.path() + "/TEVAKA.FDB"));
        QVERIFY(Firebird::Open(dict, "dict", out.path() + "/PALIDICT.FDB"));
        QSqlQuery q(content);
        for (int c = 1; c <= 5; ++c) {
            QVERIFY(q.exec(QStringLiteral("select count(*) from TEVAKA_CONTENT where ID_TVK = %1").arg(c)));
            QVERIFY(q.next());
            // value() gives 0 for a collection missing from the manifest, so such a collection
            // must have no content rows.
            QCOMPARE(q.value(0).toInt(), perCollection.value(c));
        }
        QVERIFY(q.exec("select count(*), max(char_length(CONTENT_PHC_ENG)) from PHAP_CU"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 423);
        // A longest English verse over 255 characters shows that long texts are stored whole
        // rather than cut.
        QVERIFY(q.value(1).toInt() > 255);
        QVERIFY(q.exec("select count(*) from PHAP_CU where VOICE_PALI is null"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QSqlQuery d(dict);
        for (auto it = dictCounts.begin(); it != dictCounts.end(); ++it) {
            // Each key of dict-counts.json is a dictionary type pasted into the SQL as text, and
            // its value is the expected entry count.
            QVERIFY(d.exec("select count(*) from DICT_ENTRY where DICT_TYPE = " + it.key()));
            QVERIFY(d.next());
            QCOMPARE(d.value(0).toInt(), it.value().toInt());
        }
        pagesReadWell(content);
        content.close();
        dict.close();
    }

private:
    // What the real texts show of the pages' structure.
    static void pagesReadWell(QSqlDatabase &content)
    {
        static const QRegularExpression emptyHeading("<h[1-6][^>]*>\\s*</h[1-6]>");
        static const QRegularExpression paragraph("<p[^>]*>(.*?)</p>", QRegularExpression::DotMatchesEverythingOption);
        QSqlQuery q(content);
        // Forward-only lets the driver drop rows already read instead of keeping the whole large
        // result.
        q.setForwardOnly(true);
        QVERIFY(q.exec("select ID_TVC, ID_TVK, NAME_TVC_PAL, NAME_TVC_ENG, NAME_TVC_VIE, CONTENT_PAL, CONTENT_ENG, "
                       "CONTENT_VIE from TEVAKA_CONTENT"));
        int lists = 0, empty = 0, dhpChapters = 0;
        while (q.next()) {
            const int id = q.value(0).toInt(), book = q.value(1).toInt();
            for (int lang = 0; lang < 3; ++lang) {
                const QString page = QString::fromUtf8(q.value(5 + lang).toByteArray());
                if (page.isEmpty())
                    continue;
                if (page.contains(emptyHeading))
                    ++empty, qWarning("empty heading in %d/%d", id, lang);
                if (lang == 2 && book <= 4 && page.contains("<ul>"))
                    ++lists, qWarning("list in %d", id);
                if (id >= 613 && id <= 638) { // the Dhammapada's chapters: titled by the chapter
                    const QString name = q.value(2 + lang).toString();
                    // The name column for the same language is HTML-escaped before the search,
                    // since the page holds the escaped form.
                    QVERIFY2(page.contains(">" + name.toHtmlEscaped() + "</h2>"), qPrintable(QString::number(id)));
                    QVERIFY2(page.count("<h2") == 1, qPrintable(QString::number(id)));
                    ++dhpChapters;
                }
            }
            if (id == 1) {
                // DN 1 in Pali: one paragraph per section of its keys, none a whole chapter.
                const QString pali = QString::fromUtf8(q.value(5).toByteArray());
                int paragraphs = 0, longest = 0;
                for (auto it = paragraph.globalMatch(pali); it.hasNext();) {
                    ++paragraphs;
                    longest = qMax(longest, int(it.next().capturedLength(1)));
                }
                QVERIFY2(paragraphs >= 150, qPrintable(QString::number(paragraphs)));
                QVERIFY2(longest < 20000, qPrintable(QString::number(longest)));
                QVERIFY(pali.contains("id=\"dn1:1.1.1\""));
            }
        }
        QCOMPARE(empty, 0);
        QCOMPARE(lists, 0);
        // Ids 613 to 638 are 26 rows, each counted once for every non-empty page, so three
        // languages give 78. A missing page in any language lowers the total.
        QCOMPARE(dhpChapters, 26 * 3);
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    TestImportFullCorpus t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_import_full_corpus.moc"
