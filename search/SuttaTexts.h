#pragma once
#include "search/SuttaSearch.h"

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class QThread;

// The plain text of every sutta, kept per reading language for the fast
// search. The content database does not change while the program runs, so
// each language's texts are read and stripped once, off the interface thread
// on a connection of their own, and searched in memory from then on. The
// diacritic-blind copy of a language is made from its kept texts the first
// time that mode is asked for.
class TSuttaTexts : public QObject
{
    Q_OBJECT
public:
    // The program's kept texts, over the content database of the program folder.
    static TSuttaTexts *Shared();

    explicit TSuttaTexts(const QString &databasePath, QObject *parent = nullptr);
    ~TSuttaTexts() override; // stops a build still running

    enum class State { Absent, Building, Ready, Failed };
    State state(int lang, bool folded = false) const;
    bool ready(int lang, bool folded = false) const { return state(lang, folded) == State::Ready; }

    // Starts the build of a language's texts (and of their folded copy when
    // folded is set) unless it is ready or running.
    void startBuild(int lang, bool folded = false);
    // Processes events until the texts are ready or failed; false then or on timeout.
    bool waitReady(int lang, bool folded, int timeoutMs);

    // Searches the kept texts of a ready language. q is the trimmed search text.
    SuttaSearch::Result search(int lang, const QString &q, bool folded) const;

    // Suttas kept for a ready language.
    int count(int lang) const;

    // Bytes held by the kept texts of all languages (texts, folded copies,
    // position maps, sutta names).
    qint64 memoryBytes() const;

signals:
    void buildProgress(int lang, int done, int total);
    void buildFinished(int lang, bool ok);

public:
    struct Sutta
    {
        int idTvk = 0, idTvt = 0, idTvc = 0, numberTvc = 0;
        QString nameVie;
        bool failed = false;
        QByteArray text; // HTMLStripTags of the content, UTF-8
    };
    struct Folded
    {
        QByteArray text; // the fold of Sutta::text, hyphens as blanks, UTF-8
        // Checkpoints where the fold changed the length: pairs (offset in the
        // folded text, offset in the text) of the character that follows.
        std::vector<quint32> map;
        qsizetype textOffset(qsizetype foldedOffset) const;
    };

private:
    struct Language
    {
        State state = State::Absent;
        State foldedState = State::Absent;
        std::shared_ptr<const std::vector<Sutta>> suttas;
        std::shared_ptr<const std::vector<Folded>> folded;
        // How often each byte occurs in the texts and in their folded copy.
        std::array<quint64, 256> counts{}, foldedCounts{};
    };
    using Counts = std::array<quint64, 256>;
    void runThread(std::function<void()> work);
    void buildTexts(int lang, bool thenFold);
    void buildFolded(int lang, std::shared_ptr<const std::vector<Sutta>> suttas);
    void installTexts(int lang, std::shared_ptr<const std::vector<Sutta>> suttas, const Counts &counts,
                      bool thenFold);
    void installFolded(int lang, std::shared_ptr<const std::vector<Folded>> folded, const Counts &counts);

    QString m_path;
    Language m_lang[3];
    std::vector<QThread *> m_threads;
    std::atomic<bool> m_stop{false};
};
