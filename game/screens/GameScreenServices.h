#pragma once

#include "game/GameLevelRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QObject;

// What the game's screens need of the game's main window beyond the flashing engine's
// ScreenHost: the loaded QML root, the two readiness flags, the stage reached, the server's
// event log and closing the program. The game's main window implements both.
class GameScreenServices
{
public:
    virtual ~GameScreenServices() = default;

    // The root of the QML screen now loaded, or null.
    virtual QObject* rootObject() = 0;
    // The server login succeeded, or the server is emulated.
    virtual bool isOnline() = 0;
    // The EEG device is created and connected (or emulated).
    virtual bool isEegConnected() = 0;
    // The stage to play next, 0..5.
    virtual int levelIndex() = 0;
    virtual void setLevelIndex(int index) = 0;
    // A copy of the record of the stage to play next.
    virtual GameLevelRecord currentLevelRecord() const = 0;
    // Queues an event for the server; parameters in order.
    virtual void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) = 0;
    // Closes the main window, which then ends the program.
    virtual void closeMainWindow() = 0;
};
