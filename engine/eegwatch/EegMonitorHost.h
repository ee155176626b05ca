#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class MainWindowProceedAbstract;

// What the EEG watch needs of its program's main window: the current screen, the dialog,
// the server's events and the sounds. The main window implements it; tests give a fake.
class EegMonitorHost
{
public:
    virtual ~EegMonitorHost() = default;

    // May be null.
    virtual MainWindowProceedAbstract* currentScreen() const = 0;
    virtual void showDialog(const QString& text) = 0;
    virtual void hideDialog() = 0;
    virtual void unFlashAllBtns() = 0;
    virtual void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) = 0;
    virtual void playErrorSound() = 0;
    // The wireless report after the device has been (re)started.
    virtual void sendWlanInfo() = 0;
    // As the server told it; may be empty.
    virtual QString respondentName() = 0;
    virtual bool isOnline() = 0;
    virtual bool isClassifierAuthorised() = 0;

    // What a screen that runs on its own (the game's level) must know besides: the signal was
    // lost or is back, electrodes were reported detached or are back. The text is the one shown.
    virtual void onEegLost(const QString& text) { Q_UNUSED(text); }
    // The answer of the first connection, started by connectEegDevice.
    virtual void onEegConnected(bool connected) { Q_UNUSED(connected); }
    virtual void onEegReconnected() {}
    virtual void onElectrodesDetached(const QString& text) { Q_UNUSED(text); }
    virtual void onElectrodesRestored() {}
};
