/*
 * Supplies the SQL statements and row rules of the user database's two editing cursors, for
 * favourite suttas and for focus passages, and builds them on a data module. Setup gives each
 * TSqlCursor its statements. It also installs callbacks for a default priority on new focus rows,
 * an id and time stamp taken through the module's qryTemp just before each save, and a
 * confirmation before deletes. CollectionLabel turns a focus row's collection number and titles
 * into the list's display text.
 */
#include "data/ClientCursors.h"
#include "common/ViewHelpers.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"

#include <QDateTime>
#include <QSqlError>
#include <QVariant>

namespace ClientCursors {

const char *const kFavSelectSQL = "SELECT S.TVK_SUT, S.TVC_SUT, S.NAME_SUT_VIE, S.NAME_SUT_PAL, S.NAME_SUT_ENG, "
                                  "S.FAVOURITE_SUT FROM SUTTA_LIST S";
const char *const kFavInsertSQL = "INSERT INTO SUTTA_LIST( TVK_SUT, TVC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, "
                                  "FAVOURITE_SUT ) VALUES( :TVK_SUT, :TVC_SUT, :NAME_SUT_VIE, :NAME_SUT_PAL, "
                                  ":NAME_SUT_ENG, :FAVOURITE_SUT )";
// Rows are found by their old key, which the cursor binds from the row as last read, so the key
// columns themselves can be changed.
const char *const kFavUpdateSQL = "UPDATE SUTTA_LIST SET TVK_SUT = :TVK_SUT, TVC_SUT = :TVC_SUT, NAME_SUT_VIE = "
                                  ":NAME_SUT_VIE, NAME_SUT_PAL = :NAME_SUT_PAL, NAME_SUT_ENG = :NAME_SUT_ENG, "
                                  "FAVOURITE_SUT = :FAVOURITE_SUT WHERE TVK_SUT = :OLD_TVK_SUT and TVC_SUT = "
                                  ":OLD_TVC_SUT";
const char *const kFavDeleteSQL = "DELETE FROM SUTTA_LIST WHERE TVK_SUT = :OLD_TVK_SUT and TVC_SUT = :OLD_TVC_SUT";
const char *const kFavRefreshSQL = "SELECT S.TVK_SUT, S.TVC_SUT, S.NAME_SUT_VIE, S.NAME_SUT_PAL, S.NAME_SUT_ENG, "
                                   "S.FAVOURITE_SUT FROM SUTTA_LIST S WHERE S.TVK_SUT = :OLD_TVK_SUT and S.TVC_SUT "
                                   "= :OLD_TVC_SUT";
const char *const kFavWhere = "S.TVC_SUT = :TVC_SUT";

const char *const kFocusInsertSQL =
    "INSERT INTO SUTTA_TEXT_FOCUS( ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, DESC_FOC, TVK_SUT, TVC_SUT, "
    "DATETIME_FOC, KEYWORD_FOC ) VALUES( :ID_FOC, :NAME_FOC, :TEXT_FOC, :PRIORITY_FOC, :DESC_FOC, :TVK_SUT, "
    ":TVC_SUT, :DATETIME_FOC, :KEYWORD_FOC )";
const char *const kFocusUpdateSQL =
    "UPDATE SUTTA_TEXT_FOCUS SET ID_FOC = :ID_FOC, NAME_FOC = :NAME_FOC, TEXT_FOC = :TEXT_FOC, PRIORITY_FOC = "
    ":PRIORITY_FOC, DESC_FOC = :DESC_FOC, TVK_SUT = :TVK_SUT, TVC_SUT = :TVC_SUT, DATETIME_FOC = :DATETIME_FOC, "
    "KEYWORD_FOC = :KEYWORD_FOC WHERE ID_FOC = :OLD_ID_FOC";
const char *const kFocusDeleteSQL = "DELETE FROM SUTTA_TEXT_FOCUS WHERE ID_FOC = :OLD_ID_FOC";
const char *const kFocusRefreshWhere = "WHERE F.ID_FOC = :OLD_ID_FOC";
const char *const kMaxFocusIdSQL = "select max(S.ID_FOC) ID_FOC from SUTTA_TEXT_FOCUS S";

int NextFocusId(QSqlQuery &qryTemp, QString *error)
{
    // Set just before the save and cleared afterwards: the cleared query ends
    // its transaction, so the next save reads the maximum as it is then.
    qryTemp.setForwardOnly(true);
    // A failure to prepare, to execute or to fetch a row gives -1, with the database's message in
    // error.
    if (!qryTemp.prepare(QString::fromLatin1(kMaxFocusIdSQL)) || !qryTemp.exec() || !qryTemp.next()) {
        if (error)
            *error = qryTemp.lastError().text();
        // Cleared on failure too, so that no failed statement stays open.
        qryTemp.clear();
        return -1;
    }
    const QVariant highest = qryTemp.value(0);
    qryTemp.clear();
    // MAX over an empty table gives one NULL row, hence 1; a maximum of 41 gives 42.
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

void Setup(TfrmClientsDM &dm)
{
    auto *fav = new TSqlCursor(dm.dbClientTevaka);
    fav->setObjectName("qryFavSutta");
    fav->SelectSQL = QString::fromLatin1(kFavSelectSQL);
    fav->InsertSQL = QString::fromLatin1(kFavInsertSQL);
    fav->UpdateSQL = QString::fromLatin1(kFavUpdateSQL);
    fav->DeleteSQL = QString::fromLatin1(kFavDeleteSQL);
    fav->RefreshSQL = QString::fromLatin1(kFavRefreshSQL);
    dm.qryFavSutta = fav;

    // One query, on the same connection as the cursors, serves every save's id look-up.
    dm.qryTemp = QSqlQuery(dm.dbClientTevaka);

    auto *focus = new TSqlCursor(dm.dbClientTevaka);
    focus->setObjectName("qryFocus");
    focus->SelectSQL = QString::fromLatin1(TfrmClientsDM::kFocusSQL);
    focus->InsertSQL = QString::fromLatin1(kFocusInsertSQL);
    focus->UpdateSQL = QString::fromLatin1(kFocusUpdateSQL);
    focus->DeleteSQL = QString::fromLatin1(kFocusDeleteSQL);
    focus->RefreshSQL = QString::fromLatin1(TfrmClientsDM::kFocusSQL) + QLatin1Char(' ')
                        + QString::fromLatin1(kFocusRefreshWhere);
    // OnNewRecord runs after the buffer is cleared, so every new focus row starts with priority 2
    // unless the reader changes it.
    focus->OnNewRecord = [](TSqlCursor &c) { c.SetFieldValue("PRIORITY_FOC", 2); };
    TfrmClientsDM *module = &dm;
    // Runs before every post, an update included, so the row written carries a freshly taken
    // ID_FOC and the current time, while the update still finds it through OLD_ID_FOC. A failed
    // look-up stores the error on the cursor and stops the post.
    focus->BeforePost = [module](TSqlCursor &c) {
        QString error;
        const int id = NextFocusId(module->qryTemp, &error);
        if (id < 0) {
            c.SetError(error);
            return false;
        }
        c.SetFieldValue("ID_FOC", id);
        c.SetFieldValue("DATETIME_FOC", QDateTime::currentDateTime()); // local time, to the millisecond
        return true;
    };
    // A ConfirmDelete set on the module replaces the message box; a false answer cancels the
    // delete.
    focus->BeforeDelete = [module] { return module->ConfirmDelete ? module->ConfirmDelete() : ConfirmDeleteRecord(); };
    dm.qryFocus = focus;
}

QString CollectionLabel(int tvk, const QString &vie, const QString &pal, const QString &eng, int interfaceLang)
{
    static const char *const vi[] = {"(Trường Bộ - ", "(Trung Bộ - ", "(Tăng Chi Bộ - ", "(Tương Ưng Bộ - ",
                                     "(Tiểu Bộ - ", "(Tạng Luật - "};
    static const char *const en[] = {"(Digha Tevaka - ", "(Majjhima Tevaka - ", "(Anguttara Tevaka - ",
                                     "(Samyutta Tevaka - ", "(Khuddaka Tevaka - ", "(Pemuta - "};
    const bool english = interfaceLang == 1;
    // Collections 1 to 6 index the prefix tables; any other number gets no prefix but still the
    // closing parenthesis.
    const QString prefix = tvk >= 1 && tvk <= 6 ? QString::fromUtf8(english ? en[tvk - 1] : vi[tvk - 1]) : QString();
    // For example, collection 2 in English with an empty English title and the Pali title "X"
    // gives "(Majjhima Tevaka - X)".
    const QString title = english ? (eng.isEmpty() ? pal : eng) : vie;
    return prefix + title + QLatin1Char(')');
}

QString CollectionLabel(const TSqlCursor &focus, int interfaceLang)
{
    return CollectionLabel(focus.FieldValue("TVK_SUT").toInt(), focus.FieldValue("NAME_SUT_VIE").toString(),
                           focus.FieldValue("NAME_SUT_PAL").toString(), focus.FieldValue("NAME_SUT_ENG").toString(),
                           interfaceLang);
}

} // namespace ClientCursors
