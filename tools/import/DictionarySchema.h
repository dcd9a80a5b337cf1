#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The dictionary database: one table of entries and the three procedures
// through which the program reads it.
namespace DictionarySchema {

// The statements that create the table, its indexes and the procedures, in order.
QStringList Statements();

// Runs Statements() on an empty database; the first failure ends it with its text in *error.
bool Create(QSqlDatabase &db, QString *error);

} // namespace DictionarySchema
