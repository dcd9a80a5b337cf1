/*
 * Serves the headword list to a view in batches from one forward-only query kept open between
 * fetches. SetDatabase drops the queries prepared for the previous connection and probes which
 * form of the list procedure the database has. Open picks the plain, prefix-input or
 * WHERE-filtered query, binds it and loads the first batch; fetchMore or FetchTo then pull further
 * rows. RowOfWord finds a headword's row without fetching up to it, by numbering the same rows in
 * SQL.
 */
#include "dictionary/WordListModel.h"

#include <QSize>
#include <QSqlError>
#include <QVariant>

namespace {

const char kListSQL[] = "SELECT e.WORD_NAME, e.DICT_TYPE\n"
                        "FROM SP_GET_LIST_WORDS(:A_DICT) e";
const char kWhere[] = "\nWHERE (e.WORD_NAME starting with :SEARCHTEXT) or  (e.WORD_NAME starting with :SEARCHTEXT_MIXER)";
// The same rows, filtered inside the procedure through the headword index.
const char kPrefixSQL[] = "SELECT e.WORD_NAME, e.DICT_TYPE\n"
                          "FROM SP_GET_LIST_WORDS(:A_DICT, :SEARCHTEXT, :SEARCHTEXT_MIXER) e";

} // namespace

TWordListModel::TWordListModel(QObject *parent) : QAbstractListModel(parent) {}

TWordListModel::~TWordListModel() = default;

void TWordListModel::SetDatabase(const QSqlDatabase &db)
{
    Close();
    m_full.reset();
    m_filtered.reset();
    m_prefix.reset();
    m_position.reset();
    m_positionFiltered.reset();
    m_db = db;
    // A database built before the procedure had its prefix inputs has only the plain form.
    m_prefixInputs = prepared(m_prefix, kPrefixSQL) != nullptr;
}

// Each query is prepared once per connection and cached in its slot; a failed prepare leaves the
// slot empty and returns null, so the next call tries again.
QSqlQuery *TWordListModel::prepared(std::unique_ptr<QSqlQuery> &q, const QString &sql)
{
    if (!q) {
        auto fresh = std::make_unique<QSqlQuery>(m_db);
        fresh->setForwardOnly(true);
        if (!fresh->prepare(sql))
            return nullptr;
        q = std::move(fresh);
    }
    return q.get();
}

bool TWordListModel::Open(int aDict, bool filtered, const QString &searchText, const QString &searchTextMixer)
{
    Close();
    m_dict = aDict;
    m_isFiltered = filtered;
    // Both texts are cut before binding; RowOfWord binds these same stored values.
    m_text = searchText.left(kMaxSearchLength);
    m_mixer = searchTextMixer.left(kMaxSearchLength);
    QSqlQuery *q;
    if (!filtered)
        q = prepared(m_full, kListSQL);
    else if (m_prefixInputs)
        q = prepared(m_prefix, kPrefixSQL);
    else
        q = prepared(m_filtered, QString(kListSQL) + kWhere);
    if (!q)
        return false;
    q->bindValue(":A_DICT", aDict);
    if (filtered) {
        q->bindValue(":SEARCHTEXT", m_text);
        q->bindValue(":SEARCHTEXT_MIXER", m_mixer);
    }
    // On failure the model stays closed and empty from the Close above.
    if (!q->exec())
        return false;
    beginResetModel();
    // m_cursor points into one of the owned queries and owns nothing itself.
    m_cursor = q;
    m_open = true;
    m_atEnd = false;
    endResetModel();
    fetch(kBatch);
    return true;
}

void TWordListModel::Close()
{
    // finish releases the open result set but keeps the prepared query for reuse.
    if (m_cursor)
        m_cursor->finish();
    beginResetModel();
    m_cursor = nullptr;
    m_open = false;
    m_atEnd = true;
    m_words.clear();
    m_types.clear();
    endResetModel();
}

int TWordListModel::RowOfWord(const QString &word)
{
    if (!m_open || word.isEmpty() || word.size() > kMaxSearchLength)
        return -1;
    // A headword already fetched is found without a query.
    const int known = m_words.indexOf(word);
    if (known >= 0)
        return known;
    // Numbered in the procedure's own order, exactly as the list reads it.
    const QString inner = !m_isFiltered ? QString(kListSQL) : m_prefixInputs ? QString(kPrefixSQL) : QString(kListSQL) + kWhere;
    QSqlQuery *q = prepared(m_isFiltered ? m_positionFiltered : m_position,
                            "SELECT x.RN FROM (SELECT e.WORD_NAME, ROW_NUMBER() OVER () AS RN FROM ("
                                + inner + ") e) x WHERE x.WORD_NAME = :WORD");
    if (!q)
        return -1;
    q->bindValue(":A_DICT", m_dict);
    if (m_isFiltered) {
        q->bindValue(":SEARCHTEXT", m_text);
        q->bindValue(":SEARCHTEXT_MIXER", m_mixer);
    }
    q->bindValue(":WORD", word);
    int row = -1;
    if (q->exec() && q->next())
        row = q->value(0).toInt() - 1;
    q->finish();
    return row;
}

void TWordListModel::FetchTo(int row)
{
    if (row >= m_words.size())
        fetch(row + 1 - int(m_words.size()) + kBatch);
}

void TWordListModel::fetch(int count)
{
    if (!m_cursor || m_atEnd || count <= 0)
        return;
    QStringList words;
    QList<int> types;
    while (words.size() < count) {
        if (!m_cursor->next()) {
            m_atEnd = true;
            // The cursor is released at the end, and m_atEnd keeps canFetchMore false from then
            // on.
            m_cursor->finish();
            break;
        }
        words << m_cursor->value(0).toString();
        types << m_cursor->value(1).toInt();
    }
    if (words.isEmpty())
        return;
    // All new rows are announced as one insertion after the reads, from the old size to size + n -
    // 1.
    beginInsertRows(QModelIndex(), int(m_words.size()), int(m_words.size() + words.size() - 1));
    m_words << words;
    m_types << types;
    endInsertRows();
}

QString TWordListModel::WordName(int row) const { return m_words.value(row); }
int TWordListModel::DictType(int row) const { return m_types.value(row); }

int TWordListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_words.size()); }

QVariant TWordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_words.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return m_words.at(index.row());
    // A fixed row height of 22; width -1 leaves the width to the view.
    case Qt::SizeHintRole: return QSize(-1, 22);
    default: return {};
    }
}

bool TWordListModel::canFetchMore(const QModelIndex &parent) const
{
    // Flat list: only the root has rows to fetch.
    return !parent.isValid() && m_cursor && !m_atEnd;
}

void TWordListModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        fetch(kBatch);
}
