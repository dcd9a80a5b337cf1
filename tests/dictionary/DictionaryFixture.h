#pragma once
#include <QList>
#include <QString>

// A small dictionary database, written as PALIDICT.FDB into a test's program
// folder with the importer's own table and procedures.
namespace DictionaryFixture {

struct Entry
{
    int dict;
    QString word;
    QString content;
};

// The entries of the tests (SORT_NO follows the list; dictionary 8 lists its
// headwords in an order other than the alphabet's, and holds 400 more
// headwords "w000".."w399" to show the list fetching as it scrolls).
QList<Entry> Entries();

bool Create(const QString &appDir, const QList<Entry> &entries, QString *error = nullptr);

} // namespace DictionaryFixture
