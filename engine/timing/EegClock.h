#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>
#include <utility>

// The clock that stamps flashes on the scale of the device's own sample times: the device's
// time at the recording start plus the milliseconds since, counted on a monotonic clock so
// that a change of the time of day never shifts a flash against its EEG. Held by the main window.
class EegClock
{
public:
    // Monotonic milliseconds from the owner, for an owner that takes its clocks from its host.
    using Source = std::function<qint64()>;

    EegClock() { m_Since.start(); }
    explicit EegClock(Source source)
        : m_Source(std::move(source))
    {
        m_Since.start();
        m_Start = m_Source ? m_Source() : 0;
    }

    // Called at each recording start with the time of the last row of its first batch.
    void restart(qint64 baseMs)
    {
        m_Base = baseMs;
        if (m_Source)
            m_Start = m_Source();
        else
            m_Since.restart();
    }

    qint64 elapsed() const { return m_Source ? m_Source() - m_Start : m_Since.elapsed(); }
    qint64 now() const { return m_Base + elapsed(); }
    qint64 base() const { return m_Base; }

private:
    qint64 m_Base = 0;
    QElapsedTimer m_Since;
    Source m_Source;
    qint64 m_Start = 0;
};
