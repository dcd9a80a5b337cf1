/*
 * Sets and reads the forced-writes flag of a Firebird database. SetForcedWrites attaches once
 * through the client API with a parameter block that asks for the flag, then detaches at once.
 * ForcedWrites reads the flag over an open connection from the monitoring table.
 */
#include "data/ForcedWrites.h"
#include "data/Firebird.h"

#include <QSqlQuery>
#include <QVariant>
#include <ibase.h>

namespace Firebird {

bool SetForcedWrites(const QString &path, bool on, QString *error)
{
    EnsureLockFolder();
    QByteArray dpb;
    // Each entry is a tag, one length byte and the value.
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb += tag;
        dpb += char(value.size());
        dpb += value;
    };
    dpb += char(isc_dpb_version1);
    add(isc_dpb_user_name, kUser);
    add(isc_dpb_password, kPassword);
    add(isc_dpb_force_write, QByteArray(1, on ? 1 : 0));
    const QByteArray name = path.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(name.size()), name.constData(), &db, short(dpb.size()), dpb.constData())) {
        if (error) {
            char buffer[512];
            const ISC_STATUS *p = status;
            error->clear();
            // fb_interpret moves through the status vector one message per call; the messages are
            // joined with blanks.
            while (fb_interpret(buffer, sizeof buffer, &p))
                *error += QString::fromLocal8Bit(buffer) + QLatin1Char(' ');
        }
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

int ForcedWrites(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec("select MON$FORCED_WRITES from MON$DATABASE") || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace Firebird
