#pragma once

#include <QObject>
#include <QtGlobal>

class MainWindowProceedAbstract;
class ScreenHost;

// One timer state of a screen (countdown, flashing, showing a choice, a dialog): the screen
// runs its tick every 10 ms, owns it and replaces it when another state is requested.
class MainTimerStateBase : public QObject
{
public:
    explicit MainTimerStateBase(MainWindowProceedAbstract* owner);
    ~MainTimerStateBase() override = default;

    virtual void tick() = 0;
    virtual void restart() {}

    MainWindowProceedAbstract* owner = nullptr;
    // Monotonic milliseconds at construction.
    qint64 startTime = 0;

protected:
    // The screen's host, or null when there is no screen or host.
    ScreenHost* host() const;
    // Whole seconds since construction, counted like QTime::secsTo (each time's milliseconds
    // dropped first) but on the monotonic clock, so a wait across midnight still ends.
    qint64 elapsedSeconds() const;
};
