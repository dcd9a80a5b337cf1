/*
 * Toggles and reads the important-sutta mark kept in the SUTTA_LIST rows of the user database,
 * through the shared cursor qryFavSutta. Each use gets the cursor from favCursor, reopens it on
 * one sutta id with openFor, and closes it again once it has read or posted. The constructor ties
 * acFavSuttaUpdate to the context menus' aboutToShow, the tree's contentChanged and the language
 * change, so the caption is current before it is seen. The execute path reads the row's status
 * from the tree's data, inserts or edits the row, flips FAVOURITE_SUT, then refreshes the tree.
 */
#include "marks/FavSutta.h"
#include "app/Main.h"
#include "data/ClientCursors.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "marks/MarksText.h"
#include "reading/ContentDataset.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QMenu>

using Marks::tx;
using Marks::ReportError;

namespace {

TSqlCursor *favCursor()
{
    // Null when the data module is absent or its user database is not OK. Callers read null as "no
    // status" (-1) or as nothing to do.
    return frmClientsDM && frmClientsDM->vIsOKClients ? frmClientsDM->qryFavSutta : nullptr;
}

// Opens qryFavSutta on the SUTTA_LIST rows of one sutta id.
bool openFor(TSqlCursor &fav, int idTvc)
{
    // Closing first lets the statement and parameter be replaced even when an earlier use left the
    // cursor open.
    fav.Close();
    fav.SelectSQL = QString::fromLatin1(ClientCursors::kFavSelectSQL) + QStringLiteral(" WHERE ")
                    + QString::fromLatin1(ClientCursors::kFavWhere);
    fav.SetParam("TVC_SUT", idTvc);
    return fav.Open();
}

} // namespace

TFavSutta::TFavSutta(TfrmMain *main) : QObject(main), m(main)
{
    setObjectName("FavSutta");
    connect(m->acFavSutta, &QAction::triggered, this, &TFavSutta::acFavSuttaExecute);
    for (QMenu *menu : {m->ppContent, m->ppTreeSutas})
        connect(menu, &QMenu::aboutToShow, this, &TFavSutta::acFavSuttaUpdate);
    connect(m->SuttaTree, &TSuttaTree::contentChanged, this, &TFavSutta::acFavSuttaUpdate);
    connect(m->acChangeLang, &QAction::triggered, this, &TFavSutta::acFavSuttaUpdate);
}

int TFavSutta::StatusByRowQuery(int idTvc, int hasOther)
{
    TSqlCursor *fav = favCursor();
    if (!fav || !openFor(*fav, idTvc))
        return -1;
    // A sutta with no SUTTA_LIST row counts as favourite 0. TSuttaTreeModel::FavSutta then
    // combines it with hasOther into the tree's status.
    const int favourite = fav->IsEmpty() ? 0 : fav->FieldValue("FAVOURITE_SUT").toInt();
    fav->Close();
    return TSuttaTreeModel::FavSutta(favourite, hasOther);
}

static bool rowIsImportant(const TfrmMain *m)
{
    const int r = m->SuttaTree->CurrentRow();
    // No current row (r = -1) reads as status 0. Only statuses 1 and 2 count as important, so the
    // caption then offers the mark rather than its removal.
    const int status = r >= 0 ? m->qryTreeSutas->row(r).fav : 0;
    return status == 1 || status == 2;
}

void TFavSutta::acFavSuttaUpdate()
{
    const bool important = rowIsImportant(m);
    m->acFavSutta->setText(important ? tx("Bỏ dấu quan tâm", "Unimportant") : tx("Đánh dấu cần quan tâm", "Important"));
    m->acFavSutta->setEnabled(frmClientsDM && frmClientsDM->vIsOKClients);
}

void TFavSutta::acFavSuttaExecute()
{
    TSqlCursor *fav = favCursor();
    const TContentDataset *content = m->qryTevakaSutas;
    // A folder row has no sutta to mark.
    if (!fav || !content || content->IsEmpty() || m->SuttaTree->CurrentRow() < 0)
        return;
    const int idTvc = content->ID_TVC();
    // The status comes from the tree's row data, taken before the cursor is reopened. Important
    // becomes 0 and anything else becomes 1.
    const bool important = rowIsImportant(m);
    if (!openFor(*fav, idTvc)) {
        ReportError(fav->LastError());
        return;
    }
    // The cursor is already filtered on idTvc, so Locate only tells whether the user database has
    // a row for it yet.
    if (!fav->Locate("TVC_SUT", idTvc)) {
        // A sutta the user database does not list yet gets its row now.
        fav->Insert();
        fav->SetFieldValue("TVK_SUT", content->ID_TVK());
        fav->SetFieldValue("TVC_SUT", idTvc);
        fav->SetFieldValue("NAME_SUT_VIE", content->NAME_TVC_VIE);
        fav->SetFieldValue("NAME_SUT_PAL", content->NAME_TVC_PAL);
        fav->SetFieldValue("NAME_SUT_ENG", content->NAME_TVC_ENG);
    } else {
        fav->Edit();
    }
    fav->SetFieldValue("FAVOURITE_SUT", important ? 0 : 1);
    if (!fav->Post()) {
        // The message is kept before Cancel and Close, so the error reported is the one Post left.
        const QString error = fav->LastError();
        fav->Cancel();
        fav->Close();
        ReportError(error);
        return;
    }
    fav->Close();
    // The tree is reloaded so its mark column shows the new value. acFavSuttaUpdate then reads the
    // status again for the caption.
    m->SuttaTree->RefreshTree();
    acFavSuttaUpdate();
}
