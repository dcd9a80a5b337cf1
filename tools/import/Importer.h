#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// Builds TEVAKA.FDB and PALIDICT.FDB from a corpus folder, and TEVAKACLIENT.FDB
// when it does not exist (an existing one only gains missing sutta rows).
// Each database is built under a temporary name; all of them are checked
// against the manifest before any replaces an old file, so a failed import
// changes nothing. Temporary files of an earlier killed run are removed first.
class Importer
{
public:
    Importer(const QString &corpusDir, const QString &outDir);
    bool Run();

    QStringList errors;   // "file:line: message"
    bool verbose = true;
    // Free space the output folder must have; -1 estimates it from the corpus.
    qint64 requiredFreeBytes = -1;
    // True when the import stopped for want of disk space (errors then holds one message).
    bool diskFull() const { return m_diskFull; }
    static bool IsDiskFull(const QString &message);

private:
    struct Node { int collection, id, parent, position; QString vie, pal, eng; int line; };
    struct TextFile { QString lang, format, path, uid; int seq; int line; };
    struct Leaf { int id, collection, node, number, position; QString uid, vie, pal, eng; QStringList uids; QList<TextFile> texts; int line; };

    bool ReadManifest();
    bool BuildContent(const QString &path);
    bool BuildDictionary(const QString &path);
    bool InsertLeafUids(QSqlDatabase &db);
    bool UpdateClient(const QString &contentPath, const QString &clientPath);
    bool Verify(const QString &contentPath, const QString &dictPath);
    bool VerifyClient(const QString &clientPath);
    void RemoveStaleTemps();
    bool EnoughSpace();
    bool RenderLeaf(const Leaf &leaf, const QString &lang, QByteArray &page);
    bool ReadTsv(const QString &rel, int columns, bool header, QList<QStringList> &rows, QList<int> &lines);
    void Error(const QString &rel, int line, const QString &message);
    void Progress(const QString &text);
    bool Replace(const QString &temp, const QString &final);

    QString m_corpus, m_out;
    QList<Node> m_nodes;
    QList<Leaf> m_leaves;
    QHash<int, QString> m_collectionNames;
    QSet<int> m_dhammapadaVerses; // verse numbers of the Dhammapada's Pali texts
    bool m_diskFull = false;
};
