#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The content database: the tree, the sutta pages, the Dhammapada verses and
// the text uids of each page.
namespace ContentSchema {

// The statements that create the tables and their indexes, in order.
QStringList Statements();

// Runs Statements() on an empty database; the first failure ends it with its text in *error.
bool Create(QSqlDatabase &db, QString *error);

} // namespace ContentSchema
