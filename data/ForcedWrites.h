#pragma once
#include <QSqlDatabase>
#include <QString>

// Forced writes make the engine write every committed page through to the
// disk before the commit returns, so a killed process or a power cut cannot
// lose a commit. The flag lives in the database file's header.
namespace Firebird {

// Turns forced writes on (or off) for a database file: an attachment that
// asks for it as SYSDBA sets the header flag.
bool SetForcedWrites(const QString &path, bool on = true, QString *error = nullptr);

// 1 when the open connection's database has forced writes on, 0 when off,
// -1 when it cannot be read.
int ForcedWrites(QSqlDatabase &db);

} // namespace Firebird
