#pragma once
#include "search/SuttaSearch.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TfrmMain;
class TLanguageController;

// The result table of a search: one row per sutta found, in ID_TVC order.
class TSearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colID_TVK, colID_TVT, colID_TVC, colNUMBER_TVC, colNAME_TVC_VIE, colSAMPLE_TEXT, colCount };
    // Role of the passage column: how many of its first units are the occurrence.
    static constexpr int HitLengthRole = Qt::UserRole + 1;

    explicit TSearchResultModel(QObject *parent = nullptr);
    void setRows(const QList<SuttaSearch::Row> &rows);
    void clear() { setRows({}); }
    const SuttaSearch::Row &row(int r) const { return m_rows.at(r); }
    static QString CollectionName(int idTvk);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

private:
    QList<SuttaSearch::Row> m_rows;
    QString m_captions[colCount];
};

// The result list: draws its empty text when it has no row.
class TSearchGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(QString emptyText READ emptyText WRITE setEmptyText)
public:
    using QTableView::QTableView;
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_emptyText;
};

// The search window: finds the suttas whose text in the reading language
// holds a word or phrase and opens the one chosen in the main window with the
// phrase highlighted. At most one exists; it is freed when it closes.
class TfrmSearchSutas : public QWidget
{
    Q_OBJECT
public:
    // The main window's command: shows the existing window or creates one.
    static void Open(TfrmMain *main);
    // Starts keeping the reading language's texts once the main window's first
    // page has loaded, so the first search finds them ready.
    static void KeepTextsAfterFirstPage(TfrmMain *main);

    explicit TfrmSearchSutas(TfrmMain *main);
    ~TfrmSearchSutas() override;

    QLineEdit *edSearchText;
    QToolButton *btnSearch, *btnClear;
    QCheckBox *cbIgnoreDiacritics;
    QProgressBar *pbSearch;
    QLabel *lbResult, *lbFailed;
    TSearchGrid *gSutas;
    TSearchResultModel *mdSearchResult;
    QAction *acSearch, *acClear;
    bool vIsLoadData = false;

    void acSearchExecute();
    void acClearExecute();
    // The search itself, for a trimmed, non-empty search text.
    void LoadSutas();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void edSearchTextChange(const QString &text);
    void cbIgnoreDiacriticsChange(bool on);
    void CloseResult();
    void ShowResult(const SuttaSearch::Result &result);
    void OpenResult(int row);
    void HighlightTyped();
    void textsProgress(int lang, int done, int total);
    void textsFinished(int lang);
    void SetBusy(bool busy);

    TfrmMain *m;
    TLanguageController *m_language = nullptr;
    bool m_busy = false;
    // A search waiting for its language's texts.
    struct Pending
    {
        QString query;
        int lang = -1;
        bool folded = false;
    } m_pending;
    QMetaObject::Connection m_afterPage;
};
