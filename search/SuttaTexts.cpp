/*
 * Reads every sutta of one reading language from the content database on a worker thread, strips
 * it to plain UTF-8 and keeps it in memory, and on request also makes a folded copy with a
 * position map back to the plain text. Each build runs on its own QThread and hands its finished
 * data to the object's own thread through a queued call. The states leave Building only in
 * installTexts and installFolded, so a caller waiting for them has to process events. The kept
 * vectors are never changed once installed, and search walks them in ID_TVC order.
 */
#include "search/SuttaTexts.h"

#include "common/AppGlobals.h"
#include "common/TextFold.h"
#include "common/ViewHelpers.h"
#include "data/Firebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

using SuttaSearch::Result;
using SuttaSearch::Row;

namespace {

// The fold of every sutta's text with the map back to the text. Characters
// outside ASCII are folded once each through the shared fold and remembered.
std::vector<TSuttaTexts::Folded> foldAll(const std::vector<TSuttaTexts::Sutta> &suttas, const std::atomic<bool> &stop)
{
    // One entry per sutta in the same order, so index k of the fold matches index k of the texts;
    // once stop is set the remaining entries stay empty.
    std::vector<TSuttaTexts::Folded> all(suttas.size());
    // Maps a code point to its folded UTF-8, so each distinct non-ASCII character goes through
    // AppendFolded only once per build.
    QHash<char32_t, QByteArray> known;
    for (size_t k = 0; k < suttas.size() && !stop; ++k) {
        const QByteArray &text = suttas[k].text;
        TSuttaTexts::Folded &f = all[k];
        f.text.reserve(text.size());
        const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
        const qsizetype n = text.size();
        qsizetype i = 0, delta = 0; // delta: offset in the text minus offset in the fold
        while (i < n) {
            const unsigned char c = p[i];
            // Length of the UTF-8 sequence from its lead byte: below 0x80 one byte, C0–DF two,
            // E0–EF three, the rest four.
            const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (i + len > n)
                break; // cannot happen: the texts are encoded by Qt
            if (len == 1) {
                // ASCII is folded here directly: A–Z lowered and '-' made a blank. Each stays one
                // byte, so ASCII never adds a checkpoint.
                f.text.append(c >= 'A' && c <= 'Z' ? char(c + 32) : c == '-' ? ' ' : char(c));
            } else {
                // The lead byte carries 7 − len payload bits (mask 0x1F for two bytes, 0x0F for
                // three, 0x07 for four), and each continuation byte adds six more.
                char32_t cp = c & (0xFF >> (len + 1));
                for (int b = 1; b < len; ++b)
                    cp = (cp << 6) | (p[i + b] & 0x3F);
                auto it = known.constFind(cp);
                if (it == known.constEnd()) {
                    QString one;
                    AppendFolded(cp, one);
                    // Hyphens that the fold produces become blanks too, as FoldQuery does to the
                    // search text.
                    for (QChar &ch : one)
                        if (SuttaSearch::IsHyphen(ch.unicode()))
                            ch = QLatin1Char(' ');
                    it = known.insert(cp, one.toUtf8());
                }
                f.text.append(*it);
            }
            i += len;
            // A checkpoint is stored only when the difference changes. If a two-byte character
            // folded to one byte, then after it i = 2 and the fold holds 1 byte, so delta becomes
            // 1 and the pair (1, 2) is stored. Following same-length characters keep delta 1 and
            // add nothing.
            const qsizetype now = i - f.text.size();
            if (now != delta) {
                delta = now;
                f.map.push_back(quint32(f.text.size()));
                f.map.push_back(quint32(i));
            }
        }
        // Drops the spare capacity left by growing the fold and the map, which memoryBytes would
        // otherwise count.
        f.text.squeeze();
        f.map.shrink_to_fit();
    }
    return all;
}

} // namespace

// With the single checkpoint (1, 2), folded offset 2 gives lo = 1 and 2 + 2 − 1 = 3. An offset
// before every checkpoint gives lo = 0 and is the same in both texts.
qsizetype TSuttaTexts::Folded::textOffset(qsizetype foldedOffset) const
{
    // The last checkpoint at or before the offset; the stretch after it has
    // the same length in both texts.
    qsizetype lo = 0, hi = qsizetype(map.size() / 2);
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (qsizetype(map[2 * mid]) <= foldedOffset)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return foldedOffset;
    return qsizetype(map[2 * (lo - 1) + 1]) + foldedOffset - qsizetype(map[2 * (lo - 1)]);
}

TSuttaTexts *TSuttaTexts::Shared()
{
    // The QPointer turns null once the application object deletes the instance, so a later call
    // makes a new one instead of returning a dangling pointer.
    static QPointer<TSuttaTexts> shared;
    if (!shared)
        shared = new TSuttaTexts(vAppPath + "TEVAKA.FDB", QCoreApplication::instance());
    return shared;
}

TSuttaTexts::TSuttaTexts(const QString &databasePath, QObject *parent) : QObject(parent), m_path(databasePath)
{
    setObjectName("SuttaTexts");
}

TSuttaTexts::~TSuttaTexts()
{
    // The build loops check m_stop between suttas, so each thread ends soon and can be waited for
    // before the threads are freed.
    m_stop = true;
    for (QThread *t : m_threads) {
        t->wait();
        delete t;
    }
}

TSuttaTexts::State TSuttaTexts::state(int lang, bool folded) const
{
    // A language outside 0–2 reads as Failed, so ready() is false for it.
    if (lang < 0 || lang > 2)
        return State::Failed;
    return folded ? m_lang[lang].foldedState : m_lang[lang].state;
}

void TSuttaTexts::runThread(std::function<void()> work)
{
    QThread *t = QThread::create(std::move(work));
    t->setObjectName("SuttaTextsBuild");
    m_threads.push_back(t);
    t->start(QThread::LowPriority);
}

void TSuttaTexts::startBuild(int lang, bool folded)
{
    if (lang < 0 || lang > 2)
        return;
    Language &L = m_lang[lang];
    // Only an Absent language starts reading, and it never returns to Absent, so each language's
    // texts are read at most once.
    if (L.state == State::Absent) {
        L.state = State::Building;
        // Marking the fold Building now lets installTexts start it as soon as the texts arrive.
        if (folded)
            L.foldedState = State::Building;
        runThread([this, lang, folded] { buildTexts(lang, folded); });
    } else if (folded && L.foldedState == State::Absent) {
        L.foldedState = State::Building;
        // The lambda holds its own reference to the installed texts, so the fold thread never
        // touches m_lang.
        if (L.state == State::Ready)
            runThread([this, lang, suttas = L.suttas] { buildFolded(lang, suttas); });
        // else: made right after the texts (installTexts)
    }
}

bool TSuttaTexts::waitReady(int lang, bool folded, int timeoutMs)
{
    startBuild(lang, folded);
    QElapsedTimer t;
    t.start();
    // States change only through queued calls, so this loop must run on the object's thread and
    // keep processing events while it waits.
    while (state(lang, folded) == State::Building && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ready(lang, folded);
}

// Runs on a build thread.
void TSuttaTexts::buildTexts(int lang, bool thenFold)
{
    auto suttas = std::make_shared<std::vector<Sutta>>();
    bool ok = false;
    // Connection names are process-wide; every build has its own.
    static std::atomic<int> connections{0};
    const QString name = QStringLiteral("SuttaTexts%1").arg(connections++);
    {
        QSqlDatabase db;
        if (Firebird::Open(db, name, m_path)) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            int total = 0;
            // The count only sizes the vector and gives the progress total; when the query fails,
            // total stays 0.
            if (q.exec("select count(*) from TEVAKA_CONTENT") && q.next())
                total = q.value(0).toInt();
            suttas->reserve(total);
            ok = q.exec(QStringLiteral("select ID_TVK, ID_TVT, ID_TVC, NUMBER_TVC, NAME_TVC_VIE, %1 "
                                       "from TEVAKA_CONTENT order by ID_TVC")
                            .arg(QLatin1String(SuttaSearch::ContentColumn(lang))));
            while (ok && !m_stop && q.next()) {
                Sutta s;
                s.idTvk = q.value(0).toInt();
                s.idTvt = q.value(1).toInt();
                s.idTvc = q.value(2).toInt();
                s.numberTvc = q.value(3).toInt();
                s.nameVie = q.value(4).toString();
                // ExamineCheck and the strip sit inside the try, so a sutta that throws is kept as
                // failed with empty text and the build goes on; search counts it in
                // Result::failed.
                try {
                    if (SuttaSearch::ExamineCheck)
                        SuttaSearch::ExamineCheck(s.idTvc);
                    s.text = HTMLStripTags(QString::fromUtf8(q.value(5).toByteArray())).toUtf8();
                    s.text.squeeze(); // the encoder reserves three bytes a character
                } catch (...) {
                    s.failed = true;
                    s.text.clear();
                }
                suttas->push_back(std::move(s));
                const int done = int(suttas->size());
                // Progress is queued so the signal is emitted on the object's thread. With 1000
                // suttas it comes at 64, 128 … 960 and 1000.
                if (done % 64 == 0 || done == total)
                    QMetaObject::invokeMethod(this, [this, lang, done, total] { emit buildProgress(lang, done, total); },
                                              Qt::QueuedConnection);
            }
            // A stopped build, or a query error after some rows, discards everything, so a
            // language is never installed with only part of its suttas.
            ok = ok && !m_stop && !q.lastError().isValid();
        }
        // db and q go out of scope before removeDatabase, which expects no object still using the
        // connection.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        suttas.reset();
    // The byte counts feed TFinder's choice of filter bytes and are taken here, off the interface
    // thread.
    Counts counts{};
    if (suttas)
        for (const Sutta &s : *suttas)
            SuttaSearch::CountBytes(s.text, counts.data());
    QMetaObject::invokeMethod(
        this, [this, lang, suttas, counts, thenFold] { installTexts(lang, suttas, counts, thenFold); },
        Qt::QueuedConnection);
}

void TSuttaTexts::installTexts(int lang, std::shared_ptr<const std::vector<Sutta>> suttas, const Counts &counts,
                               bool thenFold)
{
    Language &L = m_lang[lang];
    L.suttas = suttas;
    L.counts = counts;
    // A null vector marks a failed read, and a fold waiting on it fails with it. A successful read
    // starts the fold when it was asked for at build time or since.
    L.state = suttas ? State::Ready : State::Failed;
    if (!suttas && L.foldedState == State::Building)
        L.foldedState = State::Failed;
    else if (suttas && (thenFold || L.foldedState == State::Building))
        runThread([this, lang, suttas = L.suttas] { buildFolded(lang, suttas); });
    // buildFinished comes once here for the texts and again from installFolded when a fold is
    // installed.
    emit buildFinished(lang, suttas != nullptr);
}

// Runs on a build thread; the kept texts it reads never change once installed.
void TSuttaTexts::buildFolded(int lang, std::shared_ptr<const std::vector<Sutta>> suttas)
{
    // foldAll keeps the sutta order, so the folded vector lines up index by index with suttas.
    auto folded = std::make_shared<std::vector<Folded>>(foldAll(*suttas, m_stop));
    Counts counts{};
    for (const Folded &f : *folded)
        SuttaSearch::CountBytes(f.text, counts.data());
    QMetaObject::invokeMethod(
        this, [this, lang, folded, counts] { installFolded(lang, folded, counts); }, Qt::QueuedConnection);
}

void TSuttaTexts::installFolded(int lang, std::shared_ptr<const std::vector<Folded>> folded, const Counts &counts)
{
    m_lang[lang].folded = folded;
    m_lang[lang].foldedCounts = counts;
    m_lang[lang].foldedState = State::Ready;
    emit buildFinished(lang, true);
}

Result TSuttaTexts::search(int lang, const QString &q, bool folded) const
{
    Result result;
    // A language that is not ready gives an empty result without even a failed count.
    if (!ready(lang, folded) || q.isEmpty())
        return result;
    const std::vector<Sutta> &suttas = *m_lang[lang].suttas;
    const std::vector<Folded> *foldedTexts = folded ? m_lang[lang].folded.get() : nullptr;
    // The needle gets the same treatment as the text it is compared with: FoldQuery for the folded
    // copy, A–Z lowering for the plain text.
    QByteArray needle = folded ? SuttaSearch::FoldQuery(q).toUtf8() : SuttaSearch::LowerAZ(q).toUtf8();
    // A text decoded from UTF-8 never holds a lone surrogate, so a search
    // text with one (it does not survive encoding) cannot occur.
    if (needle.isEmpty() || (!folded && QString::fromUtf8(needle) != SuttaSearch::LowerAZ(q)))
        needle.clear();
    // Uses the byte counts of the texts actually searched, so the filter bytes are the rarest in
    // those texts.
    const SuttaSearch::TFinder finder(needle, folded ? m_lang[lang].foldedCounts.data() : m_lang[lang].counts.data());
    for (size_t k = 0; k < suttas.size(); ++k) {
        const Sutta &s = suttas[k];
        // Failed suttas are counted even when the needle is empty, so every search of a language
        // reports the same failed count.
        if (s.failed) {
            ++result.failed;
            continue;
        }
        if (needle.isEmpty())
            continue;
        const QByteArray &hay = foldedTexts ? (*foldedTexts)[k].text : s.text;
        const qsizetype at = finder.find(hay.constData(), hay.size());
        if (at < 0)
            continue;
        // A hit in the fold is mapped back at both ends, so the sample and the highlight come from
        // the plain text.
        qsizetype from = at, to = at + needle.size();
        if (foldedTexts) {
            from = (*foldedTexts)[k].textOffset(from);
            to = (*foldedTexts)[k].textOffset(to);
        }
        Row row;
        row.idTvk = s.idTvk;
        row.idTvt = s.idTvt;
        row.idTvc = s.idTvc;
        row.numberTvc = s.numberTvc;
        row.nameVie = s.nameVie;
        row.sample = SuttaSearch::SampleAt(s.text, from);
        // Hit length in UTF-16 units of the plain text, capped at the sample: a hit of 200 units
        // gives hitLength 127, because the sample holds kSampleLength units.
        row.hitLength = int(qMin(SuttaSearch::Utf16Length(s.text.constData() + from, to - from), row.sample.size()));
        result.rows << row;
    }
    return result;
}

int TSuttaTexts::count(int lang) const
{
    // 0 for a language out of range or one whose texts are not installed.
    return lang >= 0 && lang <= 2 && m_lang[lang].suttas ? int(m_lang[lang].suttas->size()) : 0;
}

qint64 TSuttaTexts::memoryBytes() const
{
    qint64 bytes = 0;
    for (const Language &L : m_lang) {
        // An estimate from capacities, with two bytes per QString unit; the vectors' own overhead
        // is not counted.
        if (L.suttas)
            for (const Sutta &s : *L.suttas)
                bytes += sizeof(Sutta) + s.text.capacity() + s.nameVie.capacity() * 2;
        if (L.folded)
            for (const Folded &f : *L.folded)
                bytes += sizeof(Folded) + f.text.capacity() + qint64(f.map.capacity() * sizeof(quint32));
    }
    return bytes;
}
