#include "data/dmClients.h"
#include "common/AppGlobals.h"
#include "data/ClientSchema.h"
#include "data/Firebird.h"
#include "data/ClientCursors.h"
#include "data/ForcedWrites.h"

#include <QFileInfo>

TfrmClientsDM *frmClientsDM = nullptr;

const char *const TfrmClientsDM::kFocusSQL =
    "select F.ID_FOC, F.NAME_FOC, F.TEXT_FOC, F.PRIORITY_FOC, F.DESC_FOC, F.TVK_SUT, F.TVC_SUT, S.NAME_SUT_VIE, "
    "S.NAME_SUT_PAL, S.NAME_SUT_ENG, S.FAVOURITE_SUT, F.DATETIME_FOC, F.KEYWORD_FOC from SUTTA_TEXT_FOCUS F "
    "inner join SUTTA_LIST S on (S.TVK_SUT = F.TVK_SUT and S.TVC_SUT = F.TVC_SUT)";

TfrmClientsDM::TfrmClientsDM(QObject *parent) : QObject(parent) {}

TfrmClientsDM::~TfrmClientsDM()
{
    qryTemp = QSqlQuery();
    delete qryFocus; // before the connection goes
    delete qryFavSutta;
    qryFocus = qryFavSutta = nullptr;
    if (dbClientTevaka.isValid())
        dbClientTevaka.close();
    dbClientTevaka = QSqlDatabase();
    QSqlDatabase::removeDatabase("dbClientTevaka");
    if (frmClientsDM == this)
        frmClientsDM = nullptr;
}

void TfrmClientsDM::DataModuleCreate(QSqlDatabase *content)
{
    vIsOKClients = true;
    const QString path = vAppPath + "TEVAKACLIENT.FDB";
    const bool withContent = content && content->isOpen();
    // QFileInfo::exists is false for a dangling link too; never create over anything that is there.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        if (withContent)
            ClientSchema::Create(path, *content);
        else
            ClientSchema::Create(path);
    }

    // Every commit must reach the disk before it returns: the reader's marks are never lost.
    if (QFileInfo::exists(path))
        Firebird::SetForcedWrites(path);
    if (!Firebird::Open(dbClientTevaka, "dbClientTevaka", path) || !trClientTevaka.StartTransaction(dbClientTevaka)) {
        vIsOKClients = false;
        return;
    }
    // Heals a file that lacks rows (made by an older build, or suttas added to
    // the content since): silently, and a failure changes nothing.
    if (withContent)
        ClientSchema::AddMissingSuttas(dbClientTevaka, *content);
    vDefFocusSQL = QString::fromLatin1(kFocusSQL);
    ClientCursors::Setup(*this);
}
