#pragma once
#include <QDateTime>

// One tick of the main window's minute timer: runTime moves on by exactly
// 60 seconds (it counts ticks, not the wall clock), and the popup is due when
// the whole minutes between startTime and runTime are a multiple of
// popupTime. An inactive popup, or an interval below 1 minute (the options
// dialog offers 1 to 240; the settings file may hold anything), is never due.
bool PopupScheduleTick(const QDateTime &startTime, QDateTime &runTime, bool popupActive, int popupTime);
