#pragma once
#include <QAbstractListModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

// The headword list of the dictionary window (qryWords): the rows of
// SP_GET_LIST_WORDS for one dictionary, optionally narrowed to the headwords
// that start with either of two texts, in the procedure's order. The rows are
// fetched from an open cursor as the view scrolls, never all at once.
class TWordListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Rows fetched per step: a screenful and a little more.
    static constexpr int kBatch = 48;
    // A search text is bound with at most this many characters (no headword
    // is longer than 63, so the rows stay the same and nothing is truncated).
    static constexpr int kMaxSearchLength = 64;

    explicit TWordListModel(QObject *parent = nullptr);
    ~TWordListModel() override;

    void SetDatabase(const QSqlDatabase &db);
    // Runs the list of dictionary aDict; with filtered, only headwords that
    // start with searchText or searchTextMixer. Fetches the first batch.
    bool Open(int aDict, bool filtered, const QString &searchText, const QString &searchTextMixer);
    void Close();
    bool IsOpen() const { return m_open; }

    // The row (0-based) of the headword word (exact) in the list now open, found
    // with one query; -1 when it is not listed.
    int RowOfWord(const QString &word);
    // Fetches until row exists or the list ends.
    void FetchTo(int row);

    QString WordName(int row) const;
    int DictType(int row) const;
    // Whether the database offers the prefix inputs of the list procedure.
    bool UsesPrefixInputs() const { return m_prefixInputs; }
    // Off: filter the plain list with the WHERE clause (to compare the two ways).
    void SetUsePrefixInputs(bool on) { m_prefixInputs = on && m_prefix; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    void fetch(int count);
    QSqlQuery *prepared(std::unique_ptr<QSqlQuery> &q, const QString &sql);

    QSqlDatabase m_db;
    bool m_prefixInputs = false;
    std::unique_ptr<QSqlQuery> m_full, m_filtered, m_prefix, m_position, m_positionFiltered;
    QSqlQuery *m_cursor = nullptr;
    bool m_open = false, m_atEnd = true;
    int m_dict = 0;
    bool m_isFiltered = false;
    QString m_text, m_mixer;
    QStringList m_words;
    QList<int> m_types;
};
