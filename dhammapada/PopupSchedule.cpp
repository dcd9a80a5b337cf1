/*
 * Advances the tick count by one minute and says whether the popup interval has just been reached.
 */
#include "dhammapada/PopupSchedule.h"

bool PopupScheduleTick(const QDateTime &startTime, QDateTime &runTime, bool popupActive, int popupTime)
{
    runTime = runTime.addMSecs(60000);
    if (!popupActive || popupTime < 1)
        return false;
    const qint64 minutes = startTime.msecsTo(runTime) / 60000;
    return minutes % popupTime == 0;
}
