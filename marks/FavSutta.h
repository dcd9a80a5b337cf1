#pragma once
#include <QObject>

class TfrmMain;

// The important-sutta mark: the command acFavSutta of the tree's and the
// sutta view's context menus, and the reference lookup of one row's status.
class TFavSutta : public QObject
{
    Q_OBJECT
public:
    explicit TFavSutta(TfrmMain *main);

    // Caption by the interface language and the current row's status;
    // enabled exactly when the user database is open.
    void acFavSuttaUpdate();
    // Toggles the mark of the sutta shown and refreshes the tree on the same row.
    void acFavSuttaExecute();

    // FAV_SUTTA of one tree row read with its own query on qryFavSutta (the
    // first SUTTA_LIST row of the id); -1 (no status) when the user database
    // is not open. The tree computes the same statuses with one query per load.
    static int StatusByRowQuery(int idTvc, int hasOther);

private:
    TfrmMain *m;
};
