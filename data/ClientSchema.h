#pragma once
#include <QSqlDatabase>
#include <QString>

// Schema of the user database, shared by the importer and by the program,
// which creates a missing user database on its first start.
namespace ClientSchema {

// Creates a new user database file with its tables, keys and index, built
// under a temporary name beside it ("<file>.new-*") and renamed into place
// only when complete, so a failure or a kill never leaves a half-made file.
// With a content database, SUTTA_LIST is filled before the rename.
// Fails, leaving any file alone, when the file exists.
bool Create(const QString &path, QString *error = nullptr);
bool Create(const QString &path, QSqlDatabase &content, QString *error = nullptr);

// Removes temporaries that an interrupted Create left beside path. Only safe
// while no other process can be creating one (the program holds its
// single-instance lock). Returns the number removed.
int RemoveStaleTemporaries(const QString &path);

// Adds a SUTTA_LIST row (titles copied, FAVOURITE_SUT 0) for every sutta of
// the content database that has none; never changes or deletes a row. All
// rows are added in one transaction: on error nothing is added.
// Returns the number of rows added, or -1 on error.
int AddMissingSuttas(QSqlDatabase &client, QSqlDatabase &content, QString *error = nullptr);

} // namespace ClientSchema
