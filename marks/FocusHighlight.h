#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QMainWindow>
#include <QMetaObject>
#include <QVariant>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class TFocusFields;
class THtmlView;
class TLanguageController;
class TSqlCursor;
class TfrmMain;

// The rows of qryFocus as the organiser lists them: priority icon, title and
// the (hidden) collection label.
class TFocusListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colPriority, colTitle, colSutta, ColumnCount };
    explicit TFocusListModel(TSqlCursor *cursor, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

private:
    TSqlCursor *m_cursor;
    QHash<int, QVariant> m_headers;
};

// "Những đoạn kinh quan trọng ...": the modeless organiser of the marked
// passages. The list on the left (collection filter, search box), the passage
// and its fields on the right, all on the current row of qryFocus.
class TfrmFocusHighlight : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmFocusHighlight(TfrmMain *main);
    ~TfrmFocusHighlight() override;

    // The list's statement from the designed select: the collection filter
    // (0 all, 1..6 TVK_SUT) and the trimmed search text; params gets A_TVK and
    // SEARCH_TEXT ("%" + upper case text + "%", cut to searchWidth characters).
    static QString FocusSQL(const QString &defSQL, int filter, const QString &search, QHash<QString, QVariant> *params,
                            int searchWidth = 127);
    // The widest text the search parameter may hold: the narrower of the two
    // searched columns as the database describes them (127 when unreadable).
    static int SearchWidth();
    // The question before pending edits are saved or dropped.
    static QString SaveQuestion();

    bool vIsInitFocus = true;
    bool vIsViewSutta = false;

    QComboBox *cbSuttaType;
    QLineEdit *edSearch;
    QTableView *gtvFocus;
    QLabel *lbEmpty;
    QAction *acFirst, *acPrior, *acNext, *acLast, *acRefresh;
    QLineEdit *edTitleFocus, *edKeyWord;
    QComboBox *edPriority;
    THtmlView *ebFocusText;
    QLabel *edSuttaName, *lbTitle, *lbPriority, *lbKeyWord, *lbDesc;
    QPlainTextEdit *mmDesc;
    QAction *bIsViewSutta, *acCopy, *acSelectAll, *acSave, *acCancel, *acDelete;

    void LoadList();
    void ShowCurrentPassage();
    void edSearchKeyUp(int key);
    void cbSuttaTypeChange();
    void bIsViewSuttaClick(bool down);
    void UpdateCommands();

signals:
    // The passage's text was painted in the main window's view (occurrences found).
    void passagePainted(int occurrences);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // Saves or drops pending edits after asking; false when a save failed.
    bool ResolvePending();
    // Moves to row r of the list, saving pending edits first.
    void MoveToRow(int r);
    void SyncListToCursor();
    void GoToSutta(int tvk, int tvc, const QString &text);
    void ShowSuttaLabel();

    TfrmMain *m;
    TSqlCursor *qryFocus;
    TFocusListModel *m_model;
    TFocusFields *m_fields;
    TLanguageController *m_language;
    QMetaObject::Connection m_paint;
    int m_showSerial = 0;
    int m_searchWidth = 127;
    bool m_shown = false;
    bool m_syncing = false;
};
