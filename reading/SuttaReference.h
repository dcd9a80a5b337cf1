#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

// References as readers type them ("mn 22", "MN22", "sn 56.11", "dhp 183",
// "thag 1.1") matched against the text uids stored for each sutta page
// ("mn22", "sn56.11", ranges such as "dhp179-196" or "an1.1-10").
class TSuttaReference
{
public:
    // A book code and its numbers; for a uid range the last number runs from
    // numbers.last() to last (equal to it when there is no range).
    struct Ref
    {
        QString book;
        QList<int> numbers;
        int last = 0;
    };

    // A typed reference: letters, optional blanks or a dot, numbers joined by
    // dots, a trailing dot allowed while typing ("sn 56."). False for anything
    // else (a sutta name, a range, a bare code).
    static bool ParseTyped(const QString &text, Ref &ref);
    // A stored uid, with or without a range on its last number.
    static bool ParseUid(const QString &uid, Ref &ref);
    // The uid holds the typed reference: same book and numbers, the last one
    // within the uid's range.
    static bool Holds(const Ref &uid, const Ref &typed);
    // The uid begins with the typed numbers ("sn 56" for "sn56.1").
    static bool Begins(const Ref &uid, const Ref &typed);

    struct Hit
    {
        int idTvc = 0;
        int idTvk = 0;
        QString uid; // the stored uid that holds it: its anchor in the page
    };

    // Reads the uids of every sutta once. A database built before they were
    // stored has no table: references then stay off and this returns true.
    // False (with the database's error) only when the table is there but
    // cannot be read.
    bool Load(const QSqlDatabase &db, QString *error);
    bool Loaded() const { return m_loaded; }
    // The sutta page holding the typed reference: an exact match first, else
    // the first page that begins with it. idTvc 0 when none.
    Hit Find(const QString &typed) const;

private:
    struct Entry
    {
        Ref uid;
        Hit hit;
    };
    QList<Entry> m_entries;
    bool m_loaded = false;
};
