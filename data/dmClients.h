#pragma once
#include "data/Transaction.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

class TSqlCursor;

// Owns the user database, the only store the program writes. Optional: when it
// cannot be opened the program runs on without personal marks.
class TfrmClientsDM : public QObject
{
    Q_OBJECT
public:
    explicit TfrmClientsDM(QObject *parent = nullptr);
    ~TfrmClientsDM() override;

    // Connects; a missing file is first created, complete with one SUTTA_LIST
    // row per sutta of the content database, under a temporary name. At every
    // start the rows missing for suttas of the content database are added.
    // A file that exists but cannot be opened is left untouched and only
    // clears vIsOKClients.
    void DataModuleCreate(QSqlDatabase *content);

    // The passage list's select statement as designed.
    static const char *const kFocusSQL;

    QSqlDatabase dbClientTevaka;
    TTransaction trClientTevaka;
    bool vIsOKClients = false;
    QString vDefFocusSQL;

    // The cursors over SUTTA_LIST and over the passages (null while the
    // database is not open), and the scratch query of the id rule.
    TSqlCursor *qryFavSutta = nullptr;
    TSqlCursor *qryFocus = nullptr;
    QSqlQuery qryTemp;
    // Asks before a passage is deleted; ConfirmDeleteRecord when empty.
    std::function<bool()> ConfirmDelete;
};

extern TfrmClientsDM *frmClientsDM;
