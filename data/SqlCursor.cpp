/*
 * Implements an editing cursor over one connection. Open reads every row of SelectSQL into memory.
 * Edits go into a one-row buffer that Post writes through InsertSQL or UpdateSQL and then re-reads
 * through RefreshSQL. The state goes from inactive to browse, then to insert or edit and back on
 * Post, Cancel or Delete; moving to another row drops an unposted buffer. Parameters are bound by
 * name from the buffer, from the last-read row for OLD_ names, or from SetParam values.
 */
#include "data/SqlCursor.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>

namespace {

// The distinct parameter names of a statement, in order of appearance.
QStringList ParameterNames(const QString &sql)
{
    // Matches a colon followed by an identifier, so ":TVK_SUT" gives "TVK_SUT"; each name is kept
    // once, since one bindValue covers every use.
    static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

TSqlCursor::TSqlCursor(QSqlDatabase &db, QObject *parent) : QObject(parent), m_db(db) {}

void TSqlCursor::SetParam(const QString &name, const QVariant &value)
{
    // A leading colon is accepted and dropped, so ":X" and "X" set the same parameter.
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void TSqlCursor::ClearParams() { m_params.clear(); }

QSqlQuery *TSqlCursor::Prepared(const QString &sql)
{
    // Insert, update and delete statements are prepared once per statement text and then reused.
    auto it = m_prepared.find(sql);
    if (it != m_prepared.end())
        return &it->second;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        Fail(q);
        return nullptr;
    }
    return &m_prepared.emplace(sql, std::move(q)).first->second;
}

bool TSqlCursor::Fail(const QSqlQuery &q)
{
    m_error = q.lastError().text();
    // An empty driver message is replaced, so a failure never leaves the error text blank.
    if (m_error.trimmed().isEmpty())
        m_error = tr("The database refused the statement.");
    return false;
}

bool TSqlCursor::Bind(QSqlQuery &q, const QString &sql, const QSqlRecord &values, const QSqlRecord &old)
{
    for (const QString &name : ParameterNames(sql)) {
        QVariant v;
        // Lookup order: an OLD_ name takes the field of the last-read row; otherwise a buffer
        // field, then a SetParam value, else a null value is bound. With ID_FOC 7 in the old row,
        // :OLD_ID_FOC binds 7.
        if (name.startsWith(QLatin1String("OLD_")) && old.contains(name.mid(4)))
            v = old.value(name.mid(4));
        else if (values.contains(name))
            v = values.value(name);
        else if (m_params.contains(name))
            v = m_params.value(name);
        q.bindValue(QLatin1Char(':') + name, v);
    }
    return true;
}

void TSqlCursor::SetState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

bool TSqlCursor::Open()
{
    Close();
    m_error.clear();
    // A select runs in a transaction of its own that ends with the query: a
    // statement kept prepared would go on reading its first snapshot.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(SelectSQL))
        return Fail(q);
    Bind(q, SelectSQL, QSqlRecord(), QSqlRecord());
    if (!q.exec())
        return Fail(q);
    // The field layout is kept for Insert, which builds its blank buffer from it even when no row
    // came back.
    m_layout = q.record();
    while (q.next())
        m_rows.append(q.record());
    m_current = m_rows.isEmpty() ? -1 : 0;
    SetState(dsBrowse);
    emit rowsChanged();
    emit currentChanged();
    return true;
}

void TSqlCursor::Close()
{
    const bool was = Active();
    m_rows.clear();
    m_buffer = QSqlRecord();
    m_current = -1;
    m_modified = false;
    SetState(dsInactive);
    if (was) {
        emit rowsChanged();
        emit currentChanged();
    }
}

void TSqlCursor::Insert()
{
    if (!Active())
        return;
    if (m_state != dsBrowse)
        Cancel();
    m_buffer = m_layout;
    m_buffer.clearValues();
    // On an empty list the new row goes to position 0, where Post will insert it.
    if (m_current < 0)
        m_current = 0;
    m_modified = false;
    SetState(dsInsert);
    if (OnNewRecord)
        OnNewRecord(*this);
    m_modified = false; // the defaults are not the reader's changes
    emit currentChanged();
}

bool TSqlCursor::Edit()
{
    // Already editing counts as success, so Edit can be called repeatedly.
    if (m_state == dsEdit || m_state == dsInsert)
        return true;
    if (m_state != dsBrowse || m_current < 0 || m_current >= m_rows.size())
        return false;
    m_buffer = m_rows.at(m_current);
    m_modified = false;
    SetState(dsEdit);
    return true;
}

bool TSqlCursor::Post()
{
    if (m_state != dsInsert && m_state != dsEdit)
        return true;
    m_error.clear();
    if (BeforePost && !BeforePost(*this))
        return false;
    const bool inserting = m_state == dsInsert;
    const QString &sql = inserting ? InsertSQL : UpdateSQL;
    QSqlQuery *q = Prepared(sql);
    if (!q)
        return false;
    Bind(*q, sql, m_buffer, inserting ? QSqlRecord() : m_rows.at(m_current));
    if (!q->exec())
        return Fail(*q);
    q->finish();
    // The row as the database holds it now, with the joined columns filled.
    if (!RefreshSQL.isEmpty()) {
        QSqlQuery r(m_db);
        r.setForwardOnly(true);
        if (r.prepare(RefreshSQL)) {
            // The buffer is bound as the old row, so OLD_ parameters take the values just written,
            // such as an ID_FOC set in BeforePost. A failed refresh keeps the buffer as posted.
            Bind(r, RefreshSQL, QSqlRecord(), m_buffer);
            if (r.exec() && r.next())
                m_buffer = r.record();
        }
    }
    if (inserting)
        m_rows.insert(qBound(0, m_current, int(m_rows.size())), m_buffer);
    else
        m_rows[m_current] = m_buffer;
    m_buffer = QSqlRecord();
    m_modified = false;
    SetState(dsBrowse);
    if (inserting)
        emit rowsChanged();
    // An empty field name tells listeners that any field may have changed.
    emit fieldChanged(QString());
    emit currentChanged();
    return true;
}

void TSqlCursor::Cancel()
{
    if (m_state != dsInsert && m_state != dsEdit)
        return;
    const bool inserting = m_state == dsInsert;
    m_buffer = QSqlRecord();
    m_modified = false;
    // A cancelled insert on an empty list leaves the position at -1.
    if (inserting && m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    SetState(dsBrowse);
    emit fieldChanged(QString());
    emit currentChanged();
}

bool TSqlCursor::Delete()
{
    // A row not yet posted is only discarded; BeforeDelete is not asked.
    if (m_state == dsInsert) {
        Cancel();
        return true;
    }
    if (!Active() || m_current < 0 || m_current >= m_rows.size())
        return false;
    if (BeforeDelete && !BeforeDelete())
        return false;
    m_error.clear();
    QSqlQuery *q = Prepared(DeleteSQL);
    if (!q)
        return false;
    Bind(*q, DeleteSQL, QSqlRecord(), m_rows.at(m_current));
    if (!q->exec())
        return Fail(*q);
    q->finish();
    m_rows.removeAt(m_current);
    // Deleting the last row moves to the new last one, or to -1 when the list becomes empty.
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    m_buffer = QSqlRecord();
    m_modified = false;
    SetState(dsBrowse);
    emit rowsChanged();
    emit currentChanged();
    return true;
}

void TSqlCursor::MoveTo(int r)
{
    if (!Active() || r < 0 || r >= m_rows.size())
        return;
    // An unposted buffer is dropped, not posted, before moving.
    if (m_state != dsBrowse)
        Cancel();
    if (r == m_current)
        return;
    m_current = r;
    emit currentChanged();
}

void TSqlCursor::First() { MoveTo(0); }
void TSqlCursor::Last() { MoveTo(int(m_rows.size()) - 1); }
// MoveTo's range check ignores Next past the last row and Prior before the first.
void TSqlCursor::Next() { MoveTo(m_current + 1); }
void TSqlCursor::Prior() { MoveTo(m_current - 1); }

bool TSqlCursor::Locate(const QString &field, const QVariant &value)
{
    // The first row whose field compares equal becomes current.
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).value(field) == value) {
            MoveTo(r);
            return true;
        }
    return false;
}

QVariant TSqlCursor::FieldValue(const QString &name) const
{
    if (m_state == dsInsert || m_state == dsEdit)
        return m_buffer.value(name);
    if (m_current >= 0 && m_current < m_rows.size())
        return m_rows.at(m_current).value(name);
    return QVariant();
}

void TSqlCursor::SetFieldValue(const QString &name, const QVariant &value)
{
    // Setting a field while browsing enters edit mode first; with no current row the value is
    // dropped.
    if (m_state == dsBrowse && !Edit())
        return;
    if ((m_state != dsInsert && m_state != dsEdit) || !m_buffer.contains(name))
        return;
    // The null state is compared as well as the value, so a change between null and an
    // equal-comparing value still counts.
    if (m_buffer.value(name) == value && m_buffer.isNull(name) == value.isNull())
        return;
    m_buffer.setValue(name, value);
    m_modified = true;
    emit fieldChanged(name);
}
