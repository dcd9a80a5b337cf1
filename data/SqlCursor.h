#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <map>

// A scrollable result set with a current row that can be edited in place:
// the dataset the windows bind their fields to. The rows of the select are
// read once into memory; writes go through the insert, update and delete
// statements, in which a parameter named after a column (:NAME_FOC) carries
// the column's new value and the same name with the prefix OLD_ (:OLD_ID_FOC)
// its value as last read. The insert, update and delete statements are
// prepared once and committed as soon as they ran (the connection commits
// each statement); selects are prepared for each run, because a select's
// transaction lasts as long as its prepared statement and would keep showing
// the rows as they were at its first run. After an insert or
// update the written row is read back with the refresh statement, which
// selects by the OLD_ parameters taken from the row just written.
class TSqlCursor : public QObject
{
    Q_OBJECT
public:
    enum State { dsInactive, dsBrowse, dsInsert, dsEdit };

    explicit TSqlCursor(QSqlDatabase &db, QObject *parent = nullptr);

    QString SelectSQL, InsertSQL, UpdateSQL, DeleteSQL, RefreshSQL;

    // Select parameters (":A_TVK" or "A_TVK"); kept until ClearParams.
    void SetParam(const QString &name, const QVariant &value);
    void ClearParams();
    QVariant Param(const QString &name) const { return m_params.value(name); }

    bool Open();
    void Close();
    bool Active() const { return m_state != dsInactive; }
    State state() const { return m_state; }
    bool Modified() const { return m_modified; }

    // Starts a new row before the current one (at the end of an empty set).
    void Insert();
    // Puts the current row into edit state; false when there is none.
    bool Edit();
    // Writes the new or edited row; false (LastError set) leaves it unsaved
    // in its state.
    bool Post();
    // Drops the unsaved changes or the unsaved new row.
    void Cancel();
    // Deletes the current row after BeforeDelete agreed; false otherwise.
    bool Delete();

    void First();
    void Last();
    void Next();
    void Prior();
    bool AtFirst() const { return m_current <= 0; }
    bool AtLast() const { return m_current >= m_rows.size() - 1; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // Makes current the first row whose field equals value.
    bool Locate(const QString &field, const QVariant &value);
    // Makes row r current (posting pending edits first is the caller's choice).
    void MoveTo(int r);

    int RecNo() const { return m_current; }
    int RecordCount() const { return m_rows.size(); }
    // A stored row as last read (the current one without its pending edits).
    const QSqlRecord &Row(int r) const { return m_rows.at(r); }

    // The current row with its pending edits.
    QVariant FieldValue(const QString &name) const;
    // Writes a field of the current row; a row in browse state goes into edit state first.
    void SetFieldValue(const QString &name, const QVariant &value);

    QString LastError() const { return m_error; }
    void SetError(const QString &text) { m_error = text; }

    // Behaviours of the owner.
    std::function<void(TSqlCursor &)> OnNewRecord;
    std::function<bool(TSqlCursor &)> BeforePost; // false abandons the post
    std::function<bool()> BeforeDelete;           // false abandons the delete

signals:
    void stateChanged();
    // Another row is current, or the rows were reloaded.
    void currentChanged();
    // A field of the current row changed (by SetFieldValue or a post).
    void fieldChanged(const QString &name);
    // Rows were added, removed or reloaded.
    void rowsChanged();

private:
    QSqlQuery *Prepared(const QString &sql);
    bool Bind(QSqlQuery &q, const QString &sql, const QSqlRecord &values, const QSqlRecord &old);
    bool Fail(const QSqlQuery &q);
    void SetState(State s);

    QSqlDatabase &m_db;
    std::map<QString, QSqlQuery> m_prepared;
    QHash<QString, QVariant> m_params;
    QSqlRecord m_layout; // the select's columns
    QList<QSqlRecord> m_rows;
    QSqlRecord m_buffer; // the current row being edited or inserted
    int m_current = -1;
    State m_state = dsInactive;
    bool m_modified = false;
    QString m_error;
};
