#pragma once
#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QSet>
#include <QStringView>
#include <map>

#include "reading/SuttaReference.h"
#include "reading/SuttaTreeModel.h"

class TfrmMain;
class TSuttaTreeModel;
class TContentDataset;
class QModelIndex;
class QLabel;
class QTimer;

// The collection tree of the main window's left pane: the five collection
// commands, the filter box, the tree of nodes and suttas and its menu. The
// tree's current row is what the reader shows: each change re-reads the
// content dataset and announces it with contentChanged().
class TSuttaTree : public QObject
{
    Q_OBJECT
public:
    // The tree query as designed; the main window keeps it in vDefTreeSuttaSQL.
    static const char *const kTreeSuttaSQL;
    static const char *const kFavouritesSQL;

    // The name a filter tests, chosen by the first visible name column in the
    // order Pali, Vietnamese, English: 0 Pali, 1 Vietnamese, 2 English, -1 none.
    static int FilterLanguage(bool palShown, bool vieShown, bool engShown);
    // The filter box's text without leading and trailing blanks and control characters.
    static QString TrimFilter(const QString &text);
    // The pattern match of the filter: "%" any run, "_" any one character,
    // everything else as it stands.
    static bool LikeMatch(QStringView text, QStringView pattern);
    // A sutta name matches a trimmed filter text when it contains it, letter
    // case ignored, or when both agree after folding (FoldText).
    static bool NameMatches(const QString &name, const QString &trimmed);
    // The collection shown when nothing matches: "No sutta found".
    static QString NoMatchText(int interfaceLang);
    // Pause after the last key in the filter box before the page follows the tree.
    static constexpr int kFollowDelayMs = 250;

    explicit TSuttaTree(TfrmMain *main);
    ~TSuttaTree() override;

    void LoadTevakaTree();
    void LoadContentData();
    void ViewSuttaName(int aLang);
    // Puts the tree lines into the first visible name column.
    void UpdateTreePosition();
    // The command of collection book (1..5): that button down, the tree reloaded.
    void ExecuteBook(int book);
    // Moves the current row to the first row of the sutta; false when none.
    bool Locate(int idTvc);
    // Tree row now current, -1 when the tree is empty.
    int CurrentRow() const;
    // Re-reads the content row of the current tree row and announces it.
    void RefreshContent();
    // Re-runs the tree query (statuses computed anew) and goes back to the
    // same row; the page shown stays as it is.
    void RefreshTree();

    void acShowIndexSutasExecute();
    void acShowIndexSutasUpdate();
    void acExpandTreeExecute();
    void acCollapseTreeExecute();

    // Key released in the filter box (Qt key code).
    void edFilterSuttaKeyUp(int key);
    // The clear button of the filter box: the whole tree, the page kept.
    void edFilterSuttaCleared();
    // The anchor of the sutta a typed reference named inside the page of the
    // content row ("sn56.15" in the page of its vagga), once; empty otherwise.
    QString TakePageAnchor();
    // True while a filter matched no sutta: the tree says so and the page stays.
    bool NoMatch() const { return m_noMatch; }
    QLabel *lblNoMatch = nullptr;

signals:
    // The content dataset now holds the row of the current tree row.
    void contentChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CurrentChanged(const QModelIndex &current);
    void dsTreeSutasDataChange();
    void SetCurrentRow(int row);
    void MoveToStartSutta();
    const QHash<int, int> *LoadFavourites();
    // followReference: a reference to another collection switches to it
    // (typing); otherwise it names nothing here (a collection command).
    void LoadTree(bool followReference);
    bool ExecTree();
    bool MatchingSuttas(const QString &trimmed, QSet<int> &ids);
    TSuttaReference &References();
    void SwitchBook(int book);
    int FirstSuttaRow() const;
    void ScrollToCurrent();
    void FollowCurrentRow();
    void UpdateNoMatch();

    struct SuttaNames
    {
        int idTvc = 0;
        bool has[3] = {};
        QString lower[3], folded[3]; // Pali, Vietnamese, English
    };

    TfrmMain *m;
    TSuttaTreeModel *model;
    TContentDataset *content;
    std::map<QString, QSqlQuery> m_treeQueries; // prepared once per select text
    // The content database is read only while the program runs, so a collection's
    // rows are read once per select text; only the statuses are read at every load.
    QHash<QPair<QString, int>, QList<TSuttaTreeModel::Row>> m_treeRows;
    QHash<int, int> m_favouriteFlags;
    bool m_contentFollows = true;
    bool m_noMatch = false;
    bool m_scrollPending = false; // the current row is scrolled into view once the tree shows
    int m_openedId = 0; // ID_TVC of the tree row the content dataset last read
    QString m_anchor;   // see TakePageAnchor
    int m_anchorId = 0;
    QTimer *m_follow = nullptr;
    QHash<int, QList<SuttaNames>> m_names; // per collection, read once
    TSuttaReference m_references;
};
