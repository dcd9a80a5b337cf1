#pragma once
#include <QSqlQuery>
#include <QString>

class TfrmClientsDM;
class TSqlCursor;

// The statements and behaviours of the user database's two cursors.
namespace ClientCursors {

extern const char *const kFavSelectSQL;
extern const char *const kFavInsertSQL;
extern const char *const kFavUpdateSQL;
extern const char *const kFavDeleteSQL;
extern const char *const kFavRefreshSQL;
extern const char *const kFavWhere; // Added as the WHERE clause by the tree's status lookup.

extern const char *const kFocusInsertSQL;
extern const char *const kFocusUpdateSQL;
extern const char *const kFocusDeleteSQL;
extern const char *const kFocusRefreshWhere;
extern const char *const kMaxFocusIdSQL;

// Creates qryFavSutta, qryFocus and qryTemp of an opened module with their
// statements, the new-row priority, the id and time stamp rule and the
// delete confirmation.
void Setup(TfrmClientsDM &dm);

// The id of the next save: the highest ID_FOC + 1, or 1 in an empty table;
// -1 when the database does not answer.
int NextFocusId(QSqlQuery &qryTemp, QString *error = nullptr);

// The display text of NAME_SUT_VIE in the passage list: "(Trung Bộ - " +
// title + ")" by the collection and the interface language (0 Vietnamese,
// 1 English: the English title, or the Pali one when it is empty).
QString CollectionLabel(int tvk, const QString &vie, const QString &pal, const QString &eng, int interfaceLang);
// The label of the current row of qryFocus.
QString CollectionLabel(const TSqlCursor &focus, int interfaceLang);

} // namespace ClientCursors
