/*
 * Matches references that readers type against the uids stored for each sutta page. Load reads
 * every uid once, with its sutta and book ids, in the stored order; Find parses the typed text
 * with ParseTyped, looks for the first entry whose uid Holds it exactly, and only then for the
 * first whose uid Begins with it.
 */
#include "reading/SuttaReference.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Splits on dots and converts each trimmed part; any part that is empty, not a number or too large
// for int fails the whole parse.
bool numbersOf(const QString &text, QList<int> &numbers)
{
    numbers.clear();
    for (const QString &part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        numbers << n;
    }
    return !numbers.isEmpty();
}

} // namespace

bool TSuttaReference::ParseTyped(const QString &text, Ref &ref)
{
    // Example: "SN 56.11." is lower-cased and gives book "sn", numbers [56, 11] and last 11.
    static const QRegularExpression typed(
        QStringLiteral("^\\s*([a-z]+(?:-[a-z]+)*)\\s*\\.?\\s*([0-9]+(?:\\s*\\.\\s*[0-9]+)*)\\s*\\.?\\s*$"));
    const QRegularExpressionMatch m = typed.match(text.toLower());
    if (!m.hasMatch() || !numbersOf(m.captured(2), ref.numbers))
        return false;
    ref.book = m.captured(1);
    ref.last = ref.numbers.last();
    return true;
}

bool TSuttaReference::ParseUid(const QString &uid, Ref &ref)
{
    // Example: "an1.1-10" gives book "an", numbers [1, 1] and last 10; without a range last equals
    // the final number.
    static const QRegularExpression stored(QStringLiteral("^([a-z]+(?:-[a-z]+)*)([0-9]+(?:\\.[0-9]+)*)(?:-([0-9]+))?$"));
    const QRegularExpressionMatch m = stored.match(uid.trimmed().toLower());
    if (!m.hasMatch() || !numbersOf(m.captured(2), ref.numbers))
        return false;
    ref.book = m.captured(1);
    ref.last = m.captured(3).isEmpty() ? ref.numbers.last() : m.captured(3).toInt();
    // A range whose end lies below its start is rejected.
    return ref.last >= ref.numbers.last();
}

bool TSuttaReference::Holds(const Ref &uid, const Ref &typed)
{
    if (uid.book != typed.book || uid.numbers.size() != typed.numbers.size())
        return false;
    const qsizetype n = uid.numbers.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (uid.numbers[i] != typed.numbers[i])
            return false;
    // Example: uid "dhp179-196" holds typed "dhp 183" because 183 lies within 179..196.
    return typed.numbers.last() >= uid.numbers.last() && typed.numbers.last() <= uid.last;
}

bool TSuttaReference::Begins(const Ref &uid, const Ref &typed)
{
    // The uid must have more numbers than the typed reference, so a uid of the same length is left
    // to Holds.
    if (uid.book != typed.book || uid.numbers.size() <= typed.numbers.size())
        return false;
    for (qsizetype i = 0; i < typed.numbers.size(); ++i)
        if (uid.numbers[i] != typed.numbers[i])
            return false;
    return true;
}

bool TSuttaReference::Load(const QSqlDatabase &db, QString *error)
{
    m_entries.clear();
    // Set before reading, so a failed load is not tried again by callers that check Loaded.
    m_loaded = true;
    if (!db.tables().contains(QStringLiteral("TEVAKA_CONTENT_UID"), Qt::CaseInsensitive))
        return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select U.ID_TVC, N.ID_TVK, U.UID_TVU from TEVAKA_CONTENT_UID U "
                               "join TEVAKA_CONTENT N on N.ID_TVC = U.ID_TVC order by U.ID_TVC, U.NO_TVU"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        Entry e;
        // Uids that do not parse are skipped rather than failing the load.
        if (!ParseUid(q.value(2).toString(), e.uid))
            continue;
        e.hit.idTvc = q.value(0).toInt();
        e.hit.idTvk = q.value(1).toInt();
        e.hit.uid = q.value(2).toString().trimmed();
        m_entries << e;
    }
    return true;
}

TSuttaReference::Hit TSuttaReference::Find(const QString &typed) const
{
    Ref ref;
    if (m_entries.isEmpty() || !ParseTyped(typed, ref))
        return Hit();
    for (const Entry &e : m_entries)
        if (Holds(e.uid, ref))
            return e.hit;
    for (const Entry &e : m_entries)
        if (Begins(e.uid, ref))
            return e.hit;
    return Hit();
}
