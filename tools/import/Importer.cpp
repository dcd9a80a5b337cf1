/*
 * Builds the reader's databases from a corpus folder of TSV manifests, text files, dictionaries
 * and recordings, and swaps them in only once all have been checked. Run drives the order: it
 * reads and validates the manifest into m_nodes and m_leaves, checks free space, then builds the
 * content and dictionary databases under temporary names. It verifies both against the manifest,
 * adds missing sutta rows to the user database and only then renames the temporaries over the old
 * files. Every method reports through Error, which collects messages in errors and collapses them
 * into one when the disk fills. m_diskFull makes the build loops stop early.
 */
#include "Importer.h"
#include "ContentSchema.h"
#include "DictionarySchema.h"
#include "PageRenderer.h"
#include "data/ClientSchema.h"
#include "data/Firebird.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>

using namespace PageRenderer;

// Widths of the text columns; the importer refuses longer texts instead of cutting them.
static constexpr int kNameWidth = 127;
// Longest verse text that fits a PHAP_CU text column; each of the three decoded verse texts is
// checked against it before binding.
static constexpr int kVerseWidth = 1023;
// Longest headword that fits WORD_NAME; it matches the VARCHAR(63) of DICT_ENTRY and the
// 63-character tests in its procedures.
static constexpr int kHeadwordWidth = 63;

// The temporary files being built. An interrupt (Ctrl+C, SIGTERM, SIGHUP) removes them before the
// process ends, so an interrupted import leaves neither a half-built file nor a changed database.
static char g_temps[3][4096];

// Runs as the signal handler for SIGINT, SIGTERM and SIGHUP. It only reads the fixed char arrays
// that holdTemps filled, skipping empty slots. It then restores the default action and raises the
// same signal again, so the process still ends as that signal would end it.
extern "C" void removeTempsAndExit(int sig)
{
    for (char *path : g_temps)
        if (path[0])
            unlink(path);
    // Without SIG_DFL first, raise would call this handler again instead of ending the process.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Copies the three temporary paths into g_temps before any handler is installed, so the handler
// needs no Qt call or allocation. A missing or empty path (the client temp when the user database
// already exists) leaves its slot empty.
static void holdTemps(const QStringList &temps)
{
    for (int i = 0; i < 3; ++i) {
        // value(i) yields an empty string past the list's end, so fewer than three temps are
        // accepted.
        const QByteArray path = QFile::encodeName(temps.value(i));
        // The slot is cleared first: a path of 4096 bytes or more does not fit with its terminator
        // and stays out of the handler's list instead of being cut short.
        g_temps[i][0] = 0;
        if (size_t(path.size()) < sizeof g_temps[i])
            std::memcpy(g_temps[i], path.constData(), size_t(path.size()) + 1);
    }
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, removeTempsAndExit);
}

// Empties every slot, so a signal after Run has returned unlinks nothing; the handlers themselves
// stay installed.
static void releaseTemps()
{
    for (char *path : g_temps)
        path[0] = 0;
}

Importer::Importer(const QString &corpusDir, const QString &outDir)
    : m_corpus(QDir(corpusDir).absolutePath()), m_out(QDir(outDir).absolutePath())
{
}

// Tells a disk-full failure by the wording of the driver or system message, compared without
// regard to case.
bool Importer::IsDiskFull(const QString &message)
{
    static const QRegularExpression full(QStringLiteral("no space left on device|disk full|not enough space|ENOSPC"),
                                         QRegularExpression::CaseInsensitiveOption);
    return full.match(message).hasMatch();
}

// Adds one error as "file:line: message", or "file: message" when line is 0. Once the disk is
// known to be full, every later message is dropped.
void Importer::Error(const QString &rel, int line, const QString &message)
{
    if (m_diskFull)
        return;
    if (IsDiskFull(message)) {
        // One clear message instead of one per row that could not be written.
        m_diskFull = true;
        // The list is replaced, not appended to, so the disk-full text is the only error the
        // caller sees.
        errors = QStringList{QStringLiteral("The disk is full: %1 could not be written. The import stopped; "
                                            "the existing databases were left as they were.").arg(m_out)};
        return;
    }
    errors << (line > 0 ? QStringLiteral("%1:%2: %3").arg(rel).arg(line).arg(message)
                        : QStringLiteral("%1: %2").arg(rel, message));
}

void Importer::Progress(const QString &text)
{
    if (verbose) {
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    }
}

// Reads a tab-separated corpus file into rows with their 1-based line numbers. A bad row is
// reported and skipped, but reading goes on, so one call reports every bad row of the file. The
// result is false if any row was rejected, yet the good rows are still returned for the caller to
// check further.
bool Importer::ReadTsv(const QString &rel, int columns, bool header, QList<QStringList> &rows, QList<int> &lines)
{
    QFile f(m_corpus + '/' + rel);
    if (!f.open(QIODevice::ReadOnly)) {
        Error(rel, 0, "cannot read the file");
        return false;
    }
    const QByteArray all = f.readAll();
    // Splitting on '\n' leaves an empty last piece when the file ends with a newline; that piece
    // is skipped below instead of counting as a row with one field.
    const QList<QByteArray> raw = all.split('\n');
    bool ok = true;
    for (int i = header ? 1 : 0; i < raw.size(); ++i) {
        if (raw[i].isEmpty() && i == raw.size() - 1)
            break;
        const QString line = QString::fromUtf8(raw[i]);
        // fromUtf8 turns each invalid byte sequence into U+FFFD, which is how a non-UTF-8 line is
        // caught here.
        if (line.contains(QChar::ReplacementCharacter)) {
            Error(rel, i + 1, "not valid UTF-8");
            ok = false;
            continue;
        }
        QStringList fields = line.split('\t');
        if (fields.size() != columns) {
            // For example, a row "a<TAB>b" where three columns are expected is reported as "2
            // fields, 3 expected".
            Error(rel, i + 1, QStringLiteral("%1 fields, %2 expected").arg(fields.size()).arg(columns));
            ok = false;
            continue;
        }
        rows << fields;
        lines << i + 1;
    }
    return ok;
}

// Returns false for text that is not a whole number; v then holds 0.
static bool toInt(const QString &s, int &v)
{
    bool ok = false;
    v = s.toInt(&ok);
    return ok;
}

// Loads the four manifest files and checks them against one another: collections, tree nodes,
// leaves (sutta pages) and the text files of each leaf. Errors do not stop the reading, so one run
// lists them all; the result is false if any were found.
bool Importer::ReadManifest()
{
    QList<QStringList> rows;
    QList<int> lines;
    bool ok = ReadTsv("manifest/collections.tsv", 5, true, rows, lines);
    for (int i = 0; i < rows.size(); ++i) {
        int c = 0;
        if (!toInt(rows[i][0], c) || c < 1 || c > 5)
            Error("manifest/collections.tsv", lines[i], "collection must be 1 to 5"), ok = false;
        else
            m_collectionNames[c] = rows[i][2];
    }

    rows.clear(), lines.clear();
    const QString nodesFile = "manifest/nodes.tsv";
    // ReadTsv is called before "&& ok" so that a failure in an earlier file does not keep this
    // file from being read and checked.
    ok = ReadTsv(nodesFile, 9, true, rows, lines) && ok;
    // A node is keyed by collection * 1000 + id. node_id has exactly three digits, 100 to 999, so
    // the key is unique: collection 2, node 105 gives 2105.
    QSet<int> nodeKeys;
    static const QRegularExpression threeDigits("^[1-9][0-9][0-9]$");
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows[i];
        Node n{};
        n.line = lines[i];
        if (!toInt(r[0], n.collection) || n.collection < 1 || n.collection > 5 || !threeDigits.match(r[1]).hasMatch()
            || !toInt(r[1], n.id) || !toInt(r[2], n.parent) || !toInt(r[3], n.position)) {
            Error(nodesFile, n.line, "bad collection, node_id (three digits), parent_id or position");
            ok = false;
            continue;
        }
        n.vie = r[5], n.pal = r[6], n.eng = r[7];
        if (n.vie.isEmpty() || n.pal.isEmpty())
            Error(nodesFile, n.line, "name_vie and name_pal must not be empty"), ok = false;
        if (n.vie.size() > kNameWidth || n.pal.size() > kNameWidth || n.eng.size() > kNameWidth)
            Error(nodesFile, n.line, "name longer than 127 characters"), ok = false;
        if (nodeKeys.contains(n.collection * 1000 + n.id))
            Error(nodesFile, n.line, QStringLiteral("node %1 twice in collection %2").arg(n.id).arg(n.collection)), ok = false;
        // A duplicated node is still inserted and kept; ok is already false, so the build never
        // starts.
        nodeKeys.insert(n.collection * 1000 + n.id);
        m_nodes << n;
    }
    // Parents are checked only after every node is read, so a child may come before its parent in
    // the file. Parent 0 marks a root.
    for (const Node &n : m_nodes)
        if (n.parent != 0 && !nodeKeys.contains(n.collection * 1000 + n.parent))
            Error(nodesFile, n.line, QStringLiteral("parent %1 is no node of collection %2").arg(n.parent).arg(n.collection)), ok = false;

    rows.clear(), lines.clear();
    const QString leavesFile = "manifest/leaves.tsv";
    ok = ReadTsv(leavesFile, 11, true, rows, lines) && ok;
    QHash<int, int> leafIndex;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows[i];
        Leaf l{};
        l.line = lines[i];
        // leaf_id must stay from 1 to 2999.
        if (!toInt(r[0], l.id) || l.id < 1 || l.id >= 3000 || !toInt(r[1], l.collection) || !toInt(r[2], l.node)
            || !toInt(r[3], l.number) || !toInt(r[4], l.position)) {
            Error(leavesFile, l.line, "bad leaf_id (1 to 2999), collection, node_id, number or position");
            ok = false;
            continue;
        }
        // The node key also ties the leaf's collection to that node's collection, which has passed
        // the 1-to-5 check.
        if (!nodeKeys.contains(l.collection * 1000 + l.node))
            Error(leavesFile, l.line, QStringLiteral("node %1 is no node of collection %2").arg(l.node).arg(l.collection)), ok = false;
        if (leafIndex.contains(l.id))
            Error(leavesFile, l.line, QStringLiteral("leaf_id %1 twice").arg(l.id)), ok = false;
        l.uid = r[5], l.vie = r[6], l.pal = r[7], l.eng = r[8];
        // The space-separated text uids of the leaf, in page order; they are matched against the
        // Pali files below.
        l.uids = r[10].split(' ', Qt::SkipEmptyParts);
        if (l.vie.size() > kNameWidth || l.pal.size() > kNameWidth || l.eng.size() > kNameWidth)
            Error(leavesFile, l.line, "name longer than 127 characters"), ok = false;
        // leafIndex maps leaf_id to its place in m_leaves, so texts.tsv can attach each file to
        // its leaf.
        leafIndex.insert(l.id, m_leaves.size());
        m_leaves << l;
    }

    rows.clear(), lines.clear();
    const QString textsFile = "manifest/texts.tsv";
    ok = ReadTsv(textsFile, 7, true, rows, lines) && ok;
    static const QSet<QString> langs{"pli", "eng", "vie", "vie_alt"};
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows[i];
        int leafId = 0;
        TextFile t{};
        t.line = lines[i];
        if (!toInt(r[0], leafId) || !leafIndex.contains(leafId) || !langs.contains(r[1]) || !toInt(r[2], t.seq)
            || (r[3] != "bilara" && r[3] != "markdown")) {
            Error(textsFile, t.line, "unknown leaf_id, lang, seq or format");
            ok = false;
            continue;
        }
        t.lang = r[1], t.format = r[3], t.path = r[4], t.uid = r[5];
        // Paths containing "..", and absolute paths, are refused, so every text file comes from
        // inside the corpus folder.
        if (t.path.contains("..") || QDir::isAbsolutePath(t.path) || !QFileInfo(m_corpus + '/' + t.path).isFile()) {
            Error(textsFile, t.line, "missing file " + t.path);
            ok = false;
            continue;
        }
        m_leaves[leafIndex[leafId]].texts << t;
    }
    // Files of one language are read in seq order; the Pali files follow the leaf's uids.
    for (Leaf &l : m_leaves) {
        // Sorting by language and then seq, with a stable sort, puts each language's files in
        // reading order and keeps rows with an equal seq in manifest order.
        std::stable_sort(l.texts.begin(), l.texts.end(), [](const TextFile &a, const TextFile &b) {
            return a.lang != b.lang ? a.lang < b.lang : a.seq < b.seq;
        });
        QStringList pali;
        for (const TextFile &t : l.texts)
            if (t.lang == "pli")
                pali << t.uid;
        // The Pali uids must equal the leaf's uids in number and order: uids "dn1 dn2" with Pali
        // files whose seq puts dn2 first is an error.
        if (!pali.isEmpty() && pali != l.uids)
            Error(leavesFile, l.line, "uids do not match the leaf's Pali files"), ok = false;
    }
    return ok;
}

// Renders one leaf in one language into an HTML page. It combines every file of that language in
// the sorted order, Bilara JSON files into one block and Markdown files after them. A language
// without files gives an empty page and still true; a file that cannot be read or parsed gives
// false.
bool Importer::RenderLeaf(const Leaf &leaf, const QString &lang, QByteArray &page)
{
    QList<BilaraText> bilara;
    QString markdown;
    bool any = false;
    for (const TextFile &t : leaf.texts) {
        if (t.lang != lang)
            continue;
        any = true;
        QFile f(m_corpus + '/' + t.path);
        if (!f.open(QIODevice::ReadOnly)) {
            Error(t.path, 0, "cannot read the file");
            return false;
        }
        const QByteArray bytes = f.readAll();
        if (t.format == "bilara") {
            BilaraText b;
            b.uid = t.uid;
            QString why;
            int line = 0;
            if (!ParseBilara(bytes, b.segments, &why, &line)) {
                Error(t.path, line, "bad JSON: " + why);
                return false;
            }
            // Only Pali Dhammapada files add verse numbers, which Verify later compares with the
            // PHAP_CU rows.
            if (lang == "pli" && t.uid.startsWith("dhp")) {
                // The verses the Dhammapada's Pali chapters hold: what PHAP_CU must hold.
                static const QRegularExpression verseKey(QStringLiteral("^dhp([0-9]+):"));
                // A segment key such as "dhp12:1" adds verse 12; keys that do not match the
                // pattern add nothing.
                for (const auto &segment : std::as_const(b.segments))
                    if (const auto m = verseKey.match(segment.first); m.hasMatch())
                        m_dhammapadaVerses.insert(m.captured(1).toInt());
            }
            bilara << b;
        } else {
            if (QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter)) {
                Error(t.path, 0, "not valid UTF-8");
                return false;
            }
            // Anchors are written only when the page joins several texts, one per uid, so each
            // text can be reached on its own.
            if (leaf.uids.size() > 1)
                markdown += QStringLiteral("<a name=\"%1\" id=\"%1\"></a>\n").arg(t.uid);
            markdown += MarkdownBody(bytes);
        }
    }
    if (!any) {
        page = QByteArray();
        return true;
    }
    // English uses the English name when there is one, otherwise the Vietnamese name; Pali uses
    // the Pali name; both Vietnamese languages use the Vietnamese name.
    const QString title = lang == "eng" && !leaf.eng.isEmpty() ? leaf.eng : lang == "pli" ? leaf.pal : leaf.vie;
    page = Document(title, (bilara.isEmpty() ? QString() : BilaraBody(bilara, title, leaf.uids.size() > 1)) + markdown);
    return true;
}

// An empty optional name is bound as SQL NULL, not as an empty string.
static QString nullIfEmpty(const QString &s) { return s.isEmpty() ? QString() : s; }

// Turns the two-character escapes of a TSV field into text: "\n" becomes a line break (CR LF when
// crlf is set) and a doubled backslash becomes one. Any other backslash, including a final one,
// stays as it is. For example "a\nb" becomes "a", CR LF, "b".
static QString decodeEscapes(const QString &s, bool crlf)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            if (s[i + 1] == 'n') {
                out += crlf ? "\r\n" : "\n";
                ++i;
                continue;
            }
            if (s[i + 1] == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Creates a new Firebird database at path and fills the tree, the sutta pages, their text uids and
// the Dhammapada verses in one transaction. It commits only when every row went in, and then
// checks the row counts. On any failure it rolls back, and Run deletes the file.
bool Importer::BuildContent(const QString &path)
{
    QString error;
    if (!Firebird::CreateDatabase(path, &error)) {
        Error(path, 0, error);
        return false;
    }
    const QString conn = "import-content";
    bool ok = true;
    {
        QSqlDatabase db;
        if (!Firebird::Open(db, conn, path, &error) || !ContentSchema::Create(db, &error)) {
            Error(path, 0, error);
            return false;
        }
        db.transaction();
        QSqlQuery node(db);
        node.prepare("INSERT INTO TEVAKA_TREE (ID_TVK, ID_TVT, P_ID_TVK, P_ID_TVT, NAME_TVT_VIE, NAME_TVT_PAL, "
                     "NAME_TVT_ENG, POSITION_TVT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Nodes are inserted by collection and then by position, whatever the order of the
        // manifest file.
        std::vector<Node> nodes(m_nodes.begin(), m_nodes.end());
        std::stable_sort(nodes.begin(), nodes.end(), [](const Node &a, const Node &b) {
            return a.collection != b.collection ? a.collection < b.collection : a.position < b.position;
        });
        for (const Node &n : nodes) {
            // Values are bound by position in the column order of the INSERT. The parent's
            // collection is the node's own, since every parent was checked to be in the same
            // collection.
            for (const QVariant &v : {QVariant(n.collection), QVariant(n.id), QVariant(n.collection), QVariant(n.parent),
                                      QVariant(n.vie), QVariant(n.pal), QVariant(nullIfEmpty(n.eng)), QVariant(n.position)})
                node.addBindValue(v);
            if (!node.exec()) {
                Error("manifest/nodes.tsv", n.line, node.lastError().text());
                ok = false;
            }
        }
        Progress(QStringLiteral("  tree: %1 nodes").arg(nodes.size()));

        QSqlQuery leaf(db);
        leaf.prepare("INSERT INTO TEVAKA_CONTENT (ID_TVC, ID_TVK, ID_TVT, NUMBER_TVC, NAME_TVC_VIE, NAME_TVC_ENG, "
                     "NAME_TVC_PAL, POSITION_TVC, CONTENT_PAL, CONTENT_ENG, CONTENT_VIE, CONTENT_VIE_OTHER) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int count = 0;
        for (const Leaf &l : m_leaves) {
            QByteArray pal, eng, vie, other;
            // The four renders are tried in turn and the first failure skips the leaf. Its row is
            // missing, so ok is false and the build fails.
            if (!RenderLeaf(l, "pli", pal) || !RenderLeaf(l, "eng", eng) || !RenderLeaf(l, "vie", vie)
                || !RenderLeaf(l, "vie_alt", other)) {
                ok = false;
                continue;
            }
            for (const QVariant &v : {QVariant(l.id), QVariant(l.collection), QVariant(l.node), QVariant(l.number),
                                      QVariant(l.vie), QVariant(nullIfEmpty(l.eng)), QVariant(l.pal),
                                      QVariant(l.position), QVariant(pal), QVariant(eng), QVariant(vie), QVariant(other)})
                leaf.addBindValue(v);
            if (!leaf.exec()) {
                Error("manifest/leaves.tsv", l.line, leaf.lastError().text());
                ok = false;
                // After a full disk every further insert would fail as well, so the loop stops.
                if (m_diskFull)
                    break;
            }
            if (++count % 500 == 0)
                Progress(QStringLiteral("  suttas: %1").arg(count));
        }
        Progress(QStringLiteral("  suttas: %1").arg(count));
        ok = InsertLeafUids(db) && ok;

        // Dhammapada verses with their recordings.
        QList<QStringList> rows;
        QList<int> lines;
        const QString dhp = "dhammapada/dhammapada.tsv";
        ok = ReadTsv(dhp, 9, true, rows, lines) && ok;
        QSqlQuery verse(db);
        verse.prepare("INSERT INTO PHAP_CU (NO_PHC, NO_CHAPTER, CONTENT_PHC, CONTENT_PHC_PALI, CONTENT_PHC_ENG, "
                      "CHAPTER_PHC, CHAPTER_PHC_PALI, CHAPTER_PHC_ENG, VOICE_PALI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList &r = rows[i];
            int no = 0, chapter = 0;
            if (!toInt(r[0], no) || !toInt(r[1], chapter)) {
                Error(dhp, lines[i], "bad verse or chapter number");
                ok = false;
                continue;
            }
            // The three verse texts may hold escaped line breaks, which become CR LF before their
            // width is checked.
            const QString texts[] = {decodeEscapes(r[2], true), decodeEscapes(r[3], true), decodeEscapes(r[4], true)};
            bool fits = true;
            for (const QString &t : texts)
                fits = fits && t.size() <= kVerseWidth;
            if (!fits || r[5].size() > 255 || r[6].size() > kNameWidth || r[7].size() > kNameWidth) {
                Error(dhp, lines[i], "text longer than its column");
                ok = false;
                continue;
            }
            QFile voice(m_corpus + "/dhammapada/" + r[8]);
            // The recording's bytes are read whole and stored in the verse row.
            if (r[8].contains("..") || !voice.open(QIODevice::ReadOnly)) {
                Error(dhp, lines[i], "missing recording " + r[8]);
                ok = false;
                continue;
            }
            for (const QVariant &v : {QVariant(no), QVariant(chapter), QVariant(texts[0]), QVariant(texts[1]),
                                      QVariant(texts[2]), QVariant(r[5]), QVariant(r[6]), QVariant(r[7]),
                                      QVariant(voice.readAll())})
                verse.addBindValue(v);
            if (!verse.exec()) {
                Error(dhp, lines[i], verse.lastError().text());
                ok = false;
                if (m_diskFull)
                    break;
            }
        }
        Progress(QStringLiteral("  verses: %1").arg(rows.size()));

        // Commit only when every step succeeded; otherwise the rollback below discards all the
        // rows.
        if (ok && !db.commit()) {
            Error(path, 0, db.lastError().text());
            ok = false;
        }
        if (ok) {
            QSqlQuery check(db);
            // Each table's row count must equal what the corpus lists: the nodes, the leaves and
            // the verse rows read from dhammapada.tsv.
            ok = check.exec("SELECT (SELECT COUNT(*) FROM TEVAKA_TREE), (SELECT COUNT(*) FROM TEVAKA_CONTENT), "
                            "(SELECT COUNT(*) FROM PHAP_CU) FROM RDB$DATABASE")
                 && check.next() && check.value(0).toInt() == m_nodes.size()
                 && check.value(1).toInt() == m_leaves.size() && check.value(2).toInt() == rows.size();
            if (!ok)
                Error(path, 0, "verification failed: row counts differ from the corpus");
        } else {
            db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

// Inserts one TEVAKA_CONTENT_UID row per uid of every leaf. NO_TVU counts from 1 in the leaf's uid
// order: uids "sn1.1 sn1.2" give rows numbered 1 and 2. It runs inside BuildContent's transaction
// and uses its connection.
bool Importer::InsertLeafUids(QSqlDatabase &db)
{
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO TEVAKA_CONTENT_UID (ID_TVC, NO_TVU, UID_TVU) VALUES (?, ?, ?)");
    bool ok = true;
    int count = 0;
    for (const Leaf &l : m_leaves) {
        for (int i = 0; i < l.uids.size(); ++i) {
            insert.addBindValue(l.id);
            insert.addBindValue(i + 1);
            insert.addBindValue(l.uids[i]);
            if (!insert.exec()) {
                Error("manifest/leaves.tsv", l.line, insert.lastError().text());
                ok = false;
            }
            ++count;
        }
    }
    Progress(QStringLiteral("  text uids: %1").arg(count));
    return ok;
}

// Creates the dictionary database and loads dict/1.tsv to dict/8.tsv into DICT_ENTRY under
// dictionary codes 1 to 8, in one transaction. It commits only when every file loaded, and then
// checks the total row count.
bool Importer::BuildDictionary(const QString &path)
{
    QString error;
    if (!Firebird::CreateDatabase(path, &error)) {
        Error(path, 0, error);
        return false;
    }
    const QString conn = "import-dictionary";
    bool ok = true;
    {
        QSqlDatabase db;
        if (!Firebird::Open(db, conn, path, &error)
            || !DictionarySchema::Create(db, &error)) {
            Error(path, 0, error);
            return false;
        }
        db.transaction();
        QSqlQuery insert(db);
        // Most entries fit a VARCHAR, which loads far faster than a blob per row; longer ones go to the blob.
        insert.prepare("INSERT INTO DICT_ENTRY (DICT_TYPE, WORD_NAME, SORT_NO, WORD_TEXT, WORD_BLOB) VALUES (?, ?, ?, ?, ?)");
        int total = 0;
        for (int code = 1; code <= 8; ++code) {
            const QString rel = QStringLiteral("dict/%1.tsv").arg(code);
            QList<QStringList> rows;
            QList<int> lines;
            // Dictionary files have no header line; each row holds a headword and its escaped
            // entry text.
            ok = ReadTsv(rel, 2, false, rows, lines) && ok;
            QSet<QString> seen;
            for (int i = 0; i < rows.size(); ++i) {
                const QString &word = rows[i][0];
                // Headwords must fit WORD_NAME exactly and carry no leading or trailing blanks,
                // since SP_CHECK_WORD compares lengths and does not pad blanks away.
                if (word.isEmpty() || word.size() > kHeadwordWidth || word != word.trimmed()) {
                    Error(rel, lines[i], "headword empty, untrimmed or longer than 63 characters");
                    ok = false;
                    continue;
                }
                // Headwords are compared exactly, so two words that differ only in case are both
                // kept.
                if (seen.contains(word)) {
                    Error(rel, lines[i], "duplicate headword " + word);
                    ok = false;
                    continue;
                }
                seen.insert(word);
                insert.addBindValue(code);
                insert.addBindValue(word);
                // SORT_NO is the row's place in the file (1-based), so each dictionary's numbers
                // are unique, as UX_DICT_ENTRY_SORT needs, and give the list order of
                // SP_GET_LIST_WORDS.
                insert.addBindValue(i + 1);
                const QString entry = decodeEscapes(rows[i][1], true);
                // An entry of 8000 characters or fewer goes into WORD_TEXT with a null WORD_BLOB;
                // a longer one leaves WORD_TEXT with an empty QString and goes whole into
                // WORD_BLOB.
                const bool small = entry.size() <= 8000;
                insert.addBindValue(small ? entry : QString());
                insert.addBindValue(small ? QVariant(QMetaType(QMetaType::QString)) : QVariant(entry));
                if (!insert.exec()) {
                    Error(rel, lines[i], insert.lastError().text());
                    ok = false;
                    if (m_diskFull)
                        break;
                }
            }
            total += seen.size();
            Progress(QStringLiteral("  dictionary %1: %2 headwords").arg(code).arg(seen.size()));
            // A dictionary with errors ends the loop, so later files are not read.
            if (!ok)
                break;
        }
        if (ok && !db.commit()) {
            Error(path, 0, db.lastError().text());
            ok = false;
        }
        if (ok) {
            QSqlQuery check(db);
            ok = check.exec("SELECT COUNT(*) FROM DICT_ENTRY") && check.next() && check.value(0).toInt() == total;
            if (!ok)
                Error(path, 0, "verification failed: entry count differs from the corpus");
        } else {
            db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

// Brings the user database up to date with the new content database. clientPath is created first
// if it does not exist, then ClientSchema::AddMissingSuttas adds rows for suttas it lacks. A
// negative result from that call is a failure whose text is in error.
bool Importer::UpdateClient(const QString &contentPath, const QString &clientPath)
{
    QString error;
    if (!QFileInfo::exists(clientPath)) {
        if (!ClientSchema::Create(clientPath, &error)) {
            Error(clientPath, 0, error);
            return false;
        }
        Progress("  user database created");
    }
    bool ok = true;
    {
        QSqlDatabase client, content;
        if (!Firebird::Open(client, "import-client", clientPath, &error)
            || !Firebird::Open(content, "import-content-read", contentPath, &error)) {
            Error(clientPath, 0, error);
            ok = false;
        } else {
            const int added = ClientSchema::AddMissingSuttas(client, content, &error);
            if (added < 0) {
                Error(clientPath, 0, error);
                ok = false;
            } else {
                Progress(QStringLiteral("  user database: %1 sutta rows added").arg(added));
            }
        }
        // Closing both connections on either branch lets removeDatabase below drop them.
        client.close();
        content.close();
    }
    QSqlDatabase::removeDatabase("import-client");
    QSqlDatabase::removeDatabase("import-content-read");
    return ok;
}

// The built databases against the manifest: every leaf of each collection with
// a page in each language it has, every verse of the Dhammapada's Pali
// chapters, every dictionary with the headwords dict-counts.json gives, and a
// user-database row for every sutta (VerifyClient).
bool Importer::Verify(const QString &contentPath, const QString &dictPath)
{
    // dict-counts.json must be a JSON object keyed by dictionary code ("1" to "8") with each
    // dictionary's headword count; without it no dictionary can be checked, so verification fails
    // at once.
    QFile countsFile(m_corpus + "/manifest/dict-counts.json");
    QJsonParseError parseError{};
    const QJsonObject dictCounts = countsFile.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(countsFile.readAll(), &parseError).object()
                                       : QJsonObject();
    if (dictCounts.isEmpty()) {
        Error("manifest/dict-counts.json", 0, "missing or unreadable: the dictionaries cannot be checked");
        return false;
    }
    bool ok = true;
    {
        QSqlDatabase content, dict;
        QString error;
        if (!Firebird::Open(content, "verify-content", contentPath, &error)
            || !Firebird::Open(dict, "verify-dict", dictPath, &error)) {
            Error(m_out, 0, error);
            ok = false;
        } else {
            auto count = [](QSqlDatabase &db, const QString &sql) {
                QSqlQuery q(db);
                return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
            };
            static const char *const columns[][2] = {
                {"pli", "CONTENT_PAL"}, {"eng", "CONTENT_ENG"}, {"vie", "CONTENT_VIE"}, {"vie_alt", "CONTENT_VIE_OTHER"}};
            for (int c = 1; c <= 5; ++c) {
                int leaves = 0;
                QHash<QString, int> withText;
                // For each collection, counts its leaves and, per language, the leaves that have
                // at least one file of it; a leaf with two English files counts once.
                for (const Leaf &l : std::as_const(m_leaves)) {
                    if (l.collection != c)
                        continue;
                    ++leaves;
                    QSet<QString> langs;
                    for (const TextFile &t : l.texts)
                        langs.insert(t.lang);
                    for (const QString &lang : langs)
                        ++withText[lang];
                }
                const int got = count(content, QStringLiteral("SELECT COUNT(*) FROM TEVAKA_CONTENT WHERE ID_TVK = %1").arg(c));
                if (got != leaves)
                    Error(contentPath, 0, QStringLiteral("collection %1 holds %2 suttas, the manifest lists %3")
                                              .arg(c).arg(got).arg(leaves)), ok = false;
                for (const auto &column : columns) {
                    // A page counts only when its column is neither NULL nor empty, matching the
                    // empty page RenderLeaf gives a language without files.
                    const int pages = count(content, QStringLiteral("SELECT COUNT(*) FROM TEVAKA_CONTENT WHERE ID_TVK = %1 "
                                                                    "AND %2 IS NOT NULL AND OCTET_LENGTH(%2) > 0")
                                                         .arg(c).arg(QLatin1String(column[1])));
                    if (pages != withText.value(column[0]))
                        Error(contentPath, 0, QStringLiteral("collection %1 has %2 pages in %3, the manifest lists %4")
                                                  .arg(c).arg(pages).arg(column[0]).arg(withText.value(column[0]))), ok = false;
                }
            }
            // The check runs only when a Pali Dhammapada file gave verse numbers; then the verse
            // numbers in PHAP_CU must be exactly that set, no more and no less.
            if (!m_dhammapadaVerses.isEmpty()) {
                QSet<int> verses;
                QSqlQuery q(content);
                if (q.exec("SELECT NO_PHC FROM PHAP_CU"))
                    while (q.next())
                        verses.insert(q.value(0).toInt());
                if (verses != m_dhammapadaVerses)
                    Error("dhammapada/dhammapada.tsv", 0,
                          QStringLiteral("%1 verses, the Dhammapada's Pali chapters hold %2 (%3 missing)")
                              .arg(verses.size()).arg(m_dhammapadaVerses.size())
                              .arg((m_dhammapadaVerses - verses).size())), ok = false;
            }
            for (int code = 1; code <= 8; ++code) {
                // A dictionary code missing from the JSON gives -1.
                const int expected = dictCounts.value(QString::number(code)).toInt(-1);
                const int got = count(dict, QStringLiteral("SELECT COUNT(*) FROM DICT_ENTRY WHERE DICT_TYPE = %1").arg(code));
                if (got != expected)
                    Error(QStringLiteral("dict/%1.tsv").arg(code), 0,
                          QStringLiteral("%1 headwords, manifest/dict-counts.json gives %2").arg(got).arg(expected)), ok = false;
            }
        }
        content.close();
        dict.close();
    }
    for (const char *name : {"verify-content", "verify-dict"})
        QSqlDatabase::removeDatabase(name);
    return ok;
}

// Counts the leaves that have no row in SUTTA_LIST, keyed by leaf id, and fails with that count.
// If the database cannot be opened, no ids are read and every leaf counts as missing, besides the
// open error.
bool Importer::VerifyClient(const QString &clientPath)
{
    QSet<int> listed;
    {
        QSqlDatabase client;
        QString error;
        if (!Firebird::Open(client, "verify-client", clientPath, &error)) {
            Error(clientPath, 0, error);
        } else {
            QSqlQuery rows(client);
            if (rows.exec("SELECT TVC_SUT FROM SUTTA_LIST"))
                while (rows.next())
                    listed.insert(rows.value(0).toInt());
        }
        client.close();
    }
    QSqlDatabase::removeDatabase("verify-client");
    int missing = 0;
    for (const Leaf &l : std::as_const(m_leaves))
        missing += listed.contains(l.id) ? 0 : 1;
    if (missing > 0)
        Error(clientPath, 0, QStringLiteral("the user database lacks rows for %1 suttas").arg(missing));
    return missing == 0;
}

// Moves temp over final; on failure the temporary is deleted and the old final file stays.
bool Importer::Replace(const QString &temp, const QString &final)
{
    // rename(2) replaces the old file in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(final).constData()) != 0) {
        Error(final, 0, "cannot replace the file");
        QFile::remove(temp);
        return false;
    }
    return true;
}

// Temporary files of this importer: the database name, ".new-" and eight hexadecimal digits.
static const QRegularExpression &tempPattern()
{
    // Matches only names such as "TEVAKA.FDB.new-0a1b2c3d": one of the three database names,
    // ".new-" and eight lowercase hexadecimal digits.
    static const QRegularExpression pattern(QStringLiteral("^(?:TEVAKA|PALIDICT|TEVAKACLIENT)\\.FDB\\.new-[0-9a-f]{8}$"));
    return pattern;
}

// Deletes temporaries left in the output folder. The wildcard narrows the listing; the strict
// pattern keeps other files whose names only look alike.
void Importer::RemoveStaleTemps()
{
    // Left by a run that was killed outright (no signal handler ran).
    for (const QFileInfo &fi : QDir(m_out).entryInfoList({"*.FDB.new-*"}, QDir::Files | QDir::Hidden))
        if (tempPattern().match(fi.fileName()).hasMatch() && QFile::remove(fi.filePath()))
            Progress("  removed " + fi.fileName() + ", left by an earlier run");
}

// Fails before anything is written when the output disk has less free space than the build is
// estimated to need. requiredFreeBytes, when not negative, gives the need directly; otherwise it
// is four times the size of every file under texts, dict and dhammapada.
bool Importer::EnoughSpace()
{
    qint64 needed = requiredFreeBytes;
    if (needed < 0) {
        // The databases take about three times the texts, dictionaries and recordings they are built from
        // (the full corpus: 132 MiB of sources, 430 MiB of databases).
        needed = 0;
        for (const char *dir : {"texts", "dict", "dhammapada"}) {
            QDirIterator it(m_corpus + '/' + dir, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                needed += it.nextFileInfo().size();
        }
        needed *= 4;
    }
    const QStorageInfo disk(m_out);
    // A disk that cannot be queried, or reports a negative free size, is not held against the
    // import.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed) {
        m_diskFull = true;
        errors = QStringList{QStringLiteral("Not enough free disk space in %1: %2 MiB free, about %3 MiB needed. "
                                            "Nothing was changed.")
                                 .arg(m_out)
                                 .arg(disk.bytesAvailable() / 1048576)
                                 .arg((needed + 1048575) / 1048576)};
        return false;
    }
    return true;
}

// Runs a whole import and returns true only when all three databases were built, verified and put
// in place. Any failure before the renames deletes every temporary, so the output folder keeps the
// databases it had. Progress lines appear only when verbose is set; the reasons for a failure are
// left in errors.
bool Importer::Run()
{
    QElapsedTimer clock;
    clock.start();
    if (!QDir().mkpath(m_out)) {
        Error(m_out, 0, "cannot create the output folder");
        return false;
    }
    RemoveStaleTemps();
    Progress("Reading the manifest of " + m_corpus);
    if (!ReadManifest() || !EnoughSpace())
        return false;

    // Eight lowercase hexadecimal digits from a new UUID, which tempPattern matches, so a killed
    // run's files are found by the next one.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString contentTemp = m_out + "/TEVAKA.FDB.new-" + tag;
    const QString dictTemp = m_out + "/PALIDICT.FDB.new-" + tag;
    const QString clientFinal = m_out + "/TEVAKACLIENT.FDB";
    // A user database that exists is the reader's own: it only gains rows; a new one is built aside.
    const bool newClient = !QFileInfo::exists(clientFinal);
    const QString clientTemp = newClient ? m_out + "/TEVAKACLIENT.FDB.new-" + tag : QString();
    // From here a signal removes the temporaries; the Release object below clears that list on
    // every return.
    holdTemps({contentTemp, dictTemp, clientTemp});
    struct Release { ~Release() { releaseTemps(); } } release;
    auto removeTemps = [&] {
        for (const QString &temp : {contentTemp, dictTemp, clientTemp})
            if (!temp.isEmpty())
                QFile::remove(temp);
    };
    Progress("Building the content database");
    bool ok = BuildContent(contentTemp);
    if (ok) {
        Progress("Building the dictionary database");
        ok = BuildDictionary(dictTemp);
    }
    if (ok) {
        Progress("Checking the databases against the manifest");
        ok = Verify(contentTemp, dictTemp);
    }
    if (ok) {
        Progress("Updating the user database");
        // An existing user database is updated in place and verified there; a new one is built and
        // checked under its temporary name.
        const QString client = newClient ? clientTemp : clientFinal;
        ok = UpdateClient(contentTemp, client) && VerifyClient(client);
    }
    if (!ok) {
        removeTemps();
        return false;
    }
    // All built and verified: only now do they replace the old files.
    if (!Replace(contentTemp, m_out + "/TEVAKA.FDB") || !Replace(dictTemp, m_out + "/PALIDICT.FDB")
        || (newClient && !Replace(clientTemp, clientFinal))) {
        removeTemps();
        return false;
    }

    // Indexed by collection 1 to 5; slot 0 stays unused. A manifest that passed ReadManifest holds
    // no other collection, since every leaf's node belongs to a checked collection.
    int suttas[6] = {};
    for (const Leaf &l : m_leaves)
        ++suttas[l.collection];
    auto mib = [this](const char *name) {
        return QString::number(QFileInfo(m_out + '/' + name).size() / 1048576.0, 'f', 1);
    };
    Progress(QStringLiteral("Done in %1 s: %2 nodes, %3 suttas (DN %4, MN %5, AN %6, SN %7, KN %8); "
                            "TEVAKA.FDB %9 MiB, PALIDICT.FDB %10 MiB, TEVAKACLIENT.FDB %11 MiB")
                 .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                 .arg(m_nodes.size())
                 .arg(m_leaves.size())
                 .arg(suttas[1]).arg(suttas[2]).arg(suttas[3]).arg(suttas[4]).arg(suttas[5])
                 .arg(mib("TEVAKA.FDB"), mib("PALIDICT.FDB"), mib("TEVAKACLIENT.FDB")));
    return true;
}
