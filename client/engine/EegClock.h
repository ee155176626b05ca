#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// The clock that stamps flashes on the scale of the device's own sample times: the device's
// time at the recording start plus the milliseconds since, counted on a monotonic clock so
// that a change of the time of day never shifts a flash against its EEG. Held by the main window.
class EegClock
{
public:
    EegClock() { m_Since.start(); }

    // Called at each recording start with the time of the last row of its first batch.
    void restart(qint64 baseMs)
    {
        m_Base = baseMs;
        m_Since.restart();
    }

    qint64 now() const { return m_Base + m_Since.elapsed(); }
    qint64 base() const { return m_Base; }

private:
    qint64 m_Base = 0;
    QElapsedTimer m_Since;
};
