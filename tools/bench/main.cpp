// tevaka-bench: headless timings of the reader on the databases of the program
// folder (TEVAKA_HOME or the executable's folder). One "name: value unit" line
// per figure.
//   tevaka-bench tree [reloads]   tree reload per collection, with favourites
//   tevaka-bench page [count]     compose + load + document complete
//   tevaka-bench search           sutta search: fast and straightforward, exact and without diacritics
//   tevaka-bench search --lang L --query Q [--folded]   the ID_TVC of every hit, then their count
//   tevaka-bench durability --kills N   saves that survive SIGKILL (Durability.h)
//   tevaka-bench lookup --lang L --word W   "Xem từ điển..." with W selected on a page in language L
//   tevaka-bench dict [--plain] [--rounds N]  headword list and entry timings per direction
//                                 (--plain: the list filtered outside the procedure, for comparison)
//   tevaka-bench lookupshare [--suttas N]  share of a Pāli page's word occurrences whose lookup
//                                 shows the entry of that very word, with and without spelling variants
#include "app/DataModules.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "common/ViewHelpers.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryLookup.h"
#include "dictionary/WordListModel.h"
#include "dictionary/WordText.h"
#include "common/AppGlobals.h"
#include "data/DictionaryDM.h"
#include "data/dmClients.h"
#include "data/dmTevaka.h"
#include "data/Firebird.h"
#include "reading/ContentDataset.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"
#include "search/SearchSutas.h"
#include "search/SuttaTexts.h"
#include "tools/bench/Durability.h"

#include <QAction>
#include <QLineEdit>
#include <QCheckBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <memory>

namespace {

QTextStream out(stdout);

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(qMin(v.size() - 1, qsizetype(p * (v.size() - 1) + 0.5)));
}

void report(const QString &name, const QList<double> &ms)
{
    out << name << ".p50: " << QString::number(percentile(ms, 0.5), 'f', 1) << " ms\n";
    out << name << ".p95: " << QString::number(percentile(ms, 0.95), 'f', 1) << " ms\n";
    out << name << ".max: " << QString::number(percentile(ms, 1.0), 'f', 1) << " ms\n";
}

// Loads the sutta's page in lang and waits for its document complete; -1 on timeout.
double timePage(TfrmMain &m, int idTvc, int lang)
{
    bool done = false;
    auto c = QObject::connect(m.Reader, &TReaderCommands::pageComplete, [&] { done = true; });
    QElapsedTimer t;
    t.start();
    m.qryTevakaSutas->Open(idTvc);
    m.Reader->ViewSutta(lang);
    while (!done && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(c);
    return done ? t.nsecsElapsed() / 1e6 : -1;
}

int benchTree(TfrmMain &m, int reloads)
{
    QAction *books[] = {m.acDN, m.acMN, m.acAN, m.acSN, m.acKN};
    const char *codes[] = {"dn", "mn", "an", "sn", "kn"};
    auto timeReloads = [&] {
        QList<double> ms;
        for (int i = 0; i < reloads; ++i) {
            QElapsedTimer t;
            t.start();
            m.SuttaTree->LoadTevakaTree();
            ms << t.nsecsElapsed() / 1e6;
        }
        return ms;
    };
    QList<double> all;
    for (int b = 0; b < 5; ++b) {
        books[b]->trigger();
        const QList<double> ms = timeReloads();
        out << "tree." << codes[b] << ".rows: " << m.qryTreeSutas->count() << " rows\n";
        report(QString("tree.") + codes[b], ms);
        all << ms;
    }
    report("tree.all", all);
    // The filter on the largest collection (KN is current now): a folded name, then a reference.
    const std::pair<const char *, const char *> filters[] = {{"tree.filter.name", "metta"},
                                                             {"tree.filter.reference", "thag 1.1"}};
    for (const auto &[name, typed] : filters) {
        m.edFilterSutta->setText(QString::fromLatin1(typed));
        report(name, timeReloads());
    }
    m.edFilterSutta->clear();
    return 0;
}

int benchPage(TfrmMain &m, int count)
{
    QList<int> ids;
    QSqlQuery q(frmTevakaDM->dbTevaka);
    q.setForwardOnly(true);
    q.exec("select ID_TVC from TEVAKA_CONTENT order by ID_TVC");
    while (q.next())
        ids << q.value(0).toInt();
    // An even sample over all suttas (all of them when count is 0 or larger).
    QList<int> sample;
    const int step = count > 0 && count < ids.size() ? ids.size() / count : 1;
    for (int i = 0; i < ids.size(); i += step)
        sample << ids.at(i);
    const char *langs[] = {"pli", "vie", "eng"};
    QList<double> all;
    int failed = 0;
    for (int lang = 0; lang < 3; ++lang)
        for (int id : sample) {
            const double ms = timePage(m, id, lang);
            if (ms < 0)
                ++failed;
            else
                all << ms;
        }
    out << "page.loads: " << all.size() << " pages\n";
    out << "page.failed: " << failed << " pages\n";
    report("page", all);
    const char *columns[] = {"CONTENT_PAL", "CONTENT_VIE", "CONTENT_ENG"};
    for (int lang = 0; lang < 3; ++lang) {
        QSqlQuery big(frmTevakaDM->dbTevaka);
        big.setForwardOnly(true);
        big.exec(QString("select first 1 ID_TVC, octet_length(%1) from TEVAKA_CONTENT order by 2 desc nulls last")
                     .arg(columns[lang]));
        if (!big.next())
            continue;
        const int id = big.value(0).toInt();
        const qint64 bytes = big.value(1).toLongLong();
        // One load is at the mercy of the machine: the median of five, and the slowest.
        QList<double> ms;
        for (int i = 0; i < 5; ++i) {
            const double t = timePage(m, id, lang);
            if (t < 0)
                ++failed;
            else
                ms << t;
        }
        out << "page.largest." << langs[lang] << ".bytes: " << bytes << " bytes\n";
        out << "page.largest." << langs[lang] << ": " << QString::number(percentile(ms, 0.5), 'f', 1) << " ms\n";
        out << "page.largest." << langs[lang] << ".max: " << QString::number(percentile(ms, 1.0), 'f', 1) << " ms\n";
    }
    return failed ? 1 : 0;
}

// The fixed queries of the search figures, run in each language.
const char *const kSearchQueries[] = {
    "dhamma",               // a common word
    "Kosambī",              // a rarer word, with a Pāli letter
    "thus have I heard",    // a phrase
    "qzxwv",                // no hit
    "Niết-bàn",             // Vietnamese with diacritics
    "nibbāna",              // Pāli with diacritics
    "Evaṁ me sutaṁ",        // a Pāli phrase
    "class=",               // only inside HTML markup
};

QString searchLine(const SuttaSearch::Row &r)
{
    return QString::number(r.idTvc) + '\t' + r.sample;
}

bool sameRows(const SuttaSearch::Result &a, const SuttaSearch::Result &b)
{
    if (a.rows.size() != b.rows.size() || a.failed != b.failed)
        return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i)
        if (searchLine(a.rows[i]) != searchLine(b.rows[i]))
            return false;
    return true;
}

// tevaka-bench search --lang L --query Q [--folded]
int searchQuery(const QStringList &args)
{
    const int lang = args.value(args.indexOf("--lang") + 1).toInt();
    const QString q = SuttaSearch::TrimQuery(args.value(args.indexOf("--query") + 1));
    const bool folded = args.contains("--folded");
    TSuttaTexts texts(vAppPath + "TEVAKA.FDB");
    if (!texts.waitReady(lang, folded, 600000)) {
        QTextStream(stderr) << "the texts could not be read\n";
        return 1;
    }
    const SuttaSearch::Result result = texts.search(lang, q, folded);
    for (const SuttaSearch::Row &r : result.rows)
        out << r.idTvc << '\n';
    out << result.rows.size() << '\n';
    return 0;
}

int benchSearch(TfrmMain &m)
{
    const char *langs[] = {"pli", "vie", "eng"};
    // One language built from scratch, timed on its own.
    {
        TSuttaTexts fresh(vAppPath + "TEVAKA.FDB");
        QElapsedTimer t;
        t.start();
        if (!fresh.waitReady(1, false, 600000))
            return 1;
        out << "search.build: " << t.elapsed() << " ms\n";
    }
    TSuttaTexts *texts = TSuttaTexts::Shared();
    for (int lang = 0; lang < 3; ++lang)
        if (!texts->waitReady(lang, false, 600000))
            return 1;
    const qint64 exactBytes = texts->memoryBytes();
    for (int lang = 0; lang < 3; ++lang)
        if (!texts->waitReady(lang, true, 600000))
            return 1;
    const qint64 foldedBytes = texts->memoryBytes();

    TfrmSearchSutas::Open(&m);
    auto *w = m.findChild<TfrmSearchSutas *>("frmSearchSutas");
    if (!w)
        return 1;
    // From the command to the result table filled; the page the first row
    // opens is not waited for.
    // Besides the time, the processor time of the interface thread: on a
    // machine shared with other work the two differ.
    QList<double> cpu;
    auto timeWindow = [&](const QString &q, bool folded) {
        w->edSearchText->setText(q);
        w->cbIgnoreDiacritics->setChecked(folded);
        double ms = -1;
        QElapsedTimer t;
        timespec cpuStart{}, cpuEnd{};
        // The last reset is the table filled (the first one empties it).
        auto c = QObject::connect(w->mdSearchResult, &QAbstractItemModel::modelReset, [&] {
            ms = t.nsecsElapsed() / 1e6;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        });
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        t.start();
        w->acSearch->trigger();
        QObject::disconnect(c);
        if (!folded)
            cpu << (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
        // Let the main window open the first result before the next search.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return ms;
    };
    QList<double> exact, folded, scan;
    bool identical = true;
    for (int lang = 0; lang < 3; ++lang) {
        frmTevakaDM->vLanguageSutta = lang;
        for (const char *query : kSearchQueries) {
            const QString q = QString::fromUtf8(query);
            exact << timeWindow(q, false);
            folded << timeWindow(q, true);
            QElapsedTimer t;
            t.start();
            const SuttaSearch::Result slow = SuttaSearch::Scan(frmTevakaDM->dbTevaka, q, lang);
            scan << t.nsecsElapsed() / 1e6;
            const SuttaSearch::Result fast = texts->search(lang, q, false);
            if (!sameRows(fast, slow)) {
                identical = false;
                QTextStream(stderr) << "differs: " << langs[lang] << " \"" << q << "\" " << fast.rows.size()
                                    << " / " << slow.rows.size() << " rows\n";
            }
            QElapsedTimer raw;
            raw.start();
            for (int k = 0; k < 5; ++k)
                texts->search(lang, q, false);
            QTextStream(stderr) << langs[lang] << " \"" << q << "\": " << raw.nsecsElapsed() / 5e6 << " ms raw, "
                                << fast.rows.size() << " hits, "
                                << texts->search(lang, q, true).rows.size() << " without diacritics\n";
        }
    }
    w->close();
    const double p50 = percentile(exact, 0.5), scanP50 = percentile(scan, 0.5);
    out << "search.p50: " << QString::number(p50, 'f', 2) << " ms\n";
    out << "search.p95: " << QString::number(percentile(exact, 0.95), 'f', 2) << " ms\n";
    out << "search.cpu.p50: " << QString::number(percentile(cpu, 0.5), 'f', 2) << " ms\n";
    out << "search.cpu.p95: " << QString::number(percentile(cpu, 0.95), 'f', 2) << " ms\n";
    out << "search.folded.p95: " << QString::number(percentile(folded, 0.95), 'f', 2) << " ms\n";
    out << "search.scan.p50: " << QString::number(scanP50, 'f', 1) << " ms\n";
    out << "search.ratio: " << QString::number(p50 > 0 ? scanP50 / p50 : 0, 'f', 0) << "\n";
    out << "search.identical: " << (identical ? "yes" : "no") << "\n";
    out << "search.memory: " << QString::number(exactBytes / 1048576.0, 'f', 1) << " MB\n";
    out << "search.memory.folded: " << QString::number(foldedBytes / 1048576.0, 'f', 1) << " MB\n";
    return identical ? 0 : 1;
}

QString option(const QStringList &args, const QString &name, const QString &fallback = QString())
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

int benchLookup(TfrmMain &m, int lang, const QString &word)
{
    auto *lookup = m.findChild<TDictionaryLookup *>();
    if (!lookup || !frmDictionaryDM->vIsOKDictionary)
        return 1;
    frmTevakaDM->vLanguageSutta = lang;
    lookup->LookupWord(word.trimmed());
    TfrmDictionary *w = TDictionaryLookup::FindDictionaryWindow();
    if (!w)
        return 1;
    out << "direction: " << w->vTypeDict << "\n";
    out << "box: " << w->edSearchWord->text() << "\n";
    out << "headword: " << vLastWord << "\n";
    out << "entry: " << w->vHTMLString.toUtf8().size() << " bytes\n";
    return 0;
}

bool waitEntry(TfrmDictionary *w, QElapsedTimer &t)
{
    bool done = false;
    auto c = QObject::connect(w, &TfrmDictionary::entryComplete, [&] { done = true; });
    w->ShowWordContent();
    while (!done && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(c);
    return done;
}

int benchDict(TfrmMain &m, bool plain, int rounds)
{
    if (!frmDictionaryDM->vIsOKDictionary)
        return 1;
    vDictionary = 0;
    auto *w = new TfrmDictionary(&m);
    w->show();
    w->qryWords->SetUsePrefixInputs(!plain);
    // One letter, three letters, a whole word, a word with diacritics, no match.
    const QList<std::pair<int, QStringList>> cases{
        {1, {"s", "con", "mind", QString::fromUtf8("attaché"), "qxzqj"}},
        {2, {"t", QString::fromUtf8("thư"), QString::fromUtf8("người"), QString::fromUtf8("đường"), "qxzqj"}},
        {5, {"a", "dha", "dhamma", QString::fromUtf8("saṁsāra"), "qxzqj"}},
        {6, {"t", "thi", QString::fromUtf8("tâm"), QString::fromUtf8("niết bàn"), "qxzqj"}},
        {7, {"s", "min", "mind", QString::fromUtf8("1st sutta of the Khuddakapāṭha"), "qxzqj"}},
        {8, {"a", "dha", "dhamma", QString::fromUtf8("saṁsāra"), "qxzqj"}},
    };
    QList<double> lists, entries;
    for (const auto &[dict, texts] : cases) {
        QList<double> dl, de;
        for (int r = 0; r < rounds; ++r)
            for (const QString &text : texts) {
                w->vTypeDict = dict;
                w->edSearchWord->setText(text);
                // The list: from the search to its first rows (all of a shorter list) fetched.
                double listMs = -1;
                QElapsedTimer t;
                auto c = QObject::connect(w->qryWords, &QAbstractItemModel::rowsInserted, [&] {
                    if (listMs < 0)
                        listMs = t.nsecsElapsed() / 1e6;
                });
                t.start();
                w->RunWordSearch();
                QObject::disconnect(c);
                if (listMs < 0)
                    listMs = t.nsecsElapsed() / 1e6;
                if (r == 0 && w->qryWords->rowCount() == 0 && text != "qxzqj")
                    QTextStream(stderr) << "no headword for " << text << " in " << dict << "\n";
                dl << listMs;
                // Let the search's own page finish before timing the entry alone.
                QElapsedTimer settle;
                settle.start();
                while (settle.elapsed() < 30)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QElapsedTimer e;
                e.start();
                if (waitEntry(w, e))
                    de << e.nsecsElapsed() / 1e6;
            }
        out << "dict.list.d" << dict << ".p95: " << QString::number(percentile(dl, 0.95), 'f', 1) << " ms\n";
        out << "dict.entry.d" << dict << ".p95: " << QString::number(percentile(de, 0.95), 'f', 1) << " ms\n";
        lists << dl;
        entries << de;
    }
    out << "dict.list.p95: " << QString::number(percentile(lists, 0.95), 'f', 1) << " ms\n";
    out << "dict.entry.p95: " << QString::number(percentile(entries, 0.95), 'f', 1) << " ms\n";
    w->close();
    return 0;
}

int benchLookupShare(TfrmMain &m, int count)
{
    auto *lookup = m.findChild<TDictionaryLookup *>();
    if (!lookup || !frmDictionaryDM->vIsOKDictionary)
        return 1;
    QList<int> ids;
    QSqlQuery q(frmTevakaDM->dbTevaka);
    q.setForwardOnly(true);
    q.exec("select ID_TVC from TEVAKA_CONTENT where CONTENT_PAL is not null order by ID_TVC");
    while (q.next())
        ids << q.value(0).toInt();
    QRandomGenerator random(20261212); // the same suttas every run
    QHash<QString, int> occurrences;
    static const QRegularExpression wordRe("[\\p{L}\\p{M}]+");
    QSqlQuery text(frmTevakaDM->dbTevaka);
    text.prepare("select CONTENT_PAL from TEVAKA_CONTENT where ID_TVC = ?");
    for (int i = 0; i < count && !ids.isEmpty(); ++i) {
        text.addBindValue(ids.takeAt(random.bounded(int(ids.size()))));
        if (!text.exec() || !text.next())
            continue;
        // What a reader can click: the body's text, titles included; the style
        // block is no text. Tags part words (verse lines end in <br>); the
        // escaped characters are punctuation.
        QString body = QString::fromUtf8(text.value(0).toByteArray());
        body = body.mid(qMax<qsizetype>(0, body.indexOf(QLatin1String("<body"))));
        static const QRegularExpression tagRe("<[^>]*>|&#?[A-Za-z0-9]+;");
        const QString plain = body.replace(tagRe, QStringLiteral(" "));
        for (auto it = wordRe.globalMatch(plain); it.hasNext();) {
            ++occurrences[WordText::LowerLatin(it.next().captured())];
        }
        text.finish();
    }
    frmTevakaDM->vLanguageSutta = 0;
    // "That very word": the headword shown is the word, letter case and the
    // niggahita letter (ṁ or ṃ) aside.
    auto same = [](QString a, QString b) {
        a = a.toLower().replace(QChar(0x1E43), QChar(0x1E41));
        b = b.toLower().replace(QChar(0x1E43), QChar(0x1E41));
        return a == b;
    };
    qint64 total = 0, plainHits = 0, variantHits = 0;
    for (auto it = occurrences.cbegin(); it != occurrences.cend(); ++it)
        total += it.value();
    QList<std::pair<int, QString>> misses;
    for (bool variants : {false, true}) {
        qint64 &hits = variants ? variantHits : plainHits;
        lookup->LookupWord(QString()); // opens the window, which every lookup then reuses
        TfrmDictionary *w = TDictionaryLookup::FindDictionaryWindow();
        if (!w)
            return 1;
        w->vUseSpellingVariants = variants;
        for (auto it = occurrences.cbegin(); it != occurrences.cend(); ++it) {
            lookup->LookupWord(it.key());
            if (same(vLastWord, it.key()))
                hits += it.value();
            else if (variants)
                misses << std::pair{it.value(), it.key() + " -> " + vLastWord};
            QCoreApplication::processEvents();
        }
    }
    std::sort(misses.begin(), misses.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = 0; i < qMin<int>(40, misses.size()); ++i)
        QTextStream(stderr) << "miss " << misses[i].first << " " << misses[i].second << "\n";
    out << "lookupshare.suttas: " << count << " suttas\n";
    out << "lookupshare.occurrences: " << total << " words\n";
    out << "lookupshare.distinct: " << occurrences.size() << " words\n";
    out << "lookupshare.plain: " << QString::number(100.0 * plainHits / qMax<qint64>(1, total), 'f', 1) << " %\n";
    out << "lookupshare.variants: " << QString::number(100.0 * variantHits / qMax<qint64>(1, total), 'f', 1)
        << " %\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The durability child and its parent need no window and no web engine.
    if (argc >= 2 && (qstrcmp(argv[1], "durability") == 0 || qstrcmp(argv[1], "durability-child") == 0)) {
        Firebird::EnsureLockFolder();
        QCoreApplication core(argc, argv);
        const QStringList a = core.arguments();
        if (a.value(1) == "durability-child")
            return DurabilityChild(a.value(2), a.value(3));
        const int at = a.indexOf("--kills");
        return BenchDurability(at > 0 ? a.value(at + 1, "100").toInt() : 100);
    }
    PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command != "tree" && command != "page" && command != "search" && command != "lookup" && command != "dict"
        && command != "lookupshare") {
        QTextStream(stderr) << "usage: tevaka-bench tree [reloads] | page [count] | search "
                               "[--lang L --query Q [--folded]] | durability --kills N | lookup --lang L --word W"
                               " | dict [--plain] [--rounds N] | lookupshare [--suttas N]\n";
        return 2;
    }
    InitAppPath();
    if (command == "search" && args.contains("--query")) {
        const int code = searchQuery(args);
        out.flush();
        return code;
    }
    TDataModules modules;
    if (!modules.Create())
        return 1;
    auto main = std::make_unique<TfrmMain>();
    main->resize(1280, 900);
    main->show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    int code;
    if (command == "tree")
        code = benchTree(*main, args.value(2, "50").toInt());
    else if (command == "page")
        code = benchPage(*main, args.value(2, "0").toInt());
    else if (command == "lookup")
        code = benchLookup(*main, option(args, "--lang", "0").toInt(), option(args, "--word"));
    else if (command == "dict")
        code = benchDict(*main, args.contains("--plain"), option(args, "--rounds", "10").toInt());
    else if (command == "lookupshare")
        code = benchLookupShare(*main, option(args, "--suttas", "200").toInt());
    else
        code = benchSearch(*main);
    out.flush();
    main.reset();
    return code;
}
