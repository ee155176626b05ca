#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>

// The smallest and largest impedance of each electrode, Ref and Ground since the last report,
// and when the next report (EventImpedanceRanges, at most once a minute) is due. A member of the chat
// client's main window.
class ImpedanceRanges
{
public:
    static constexpr int Entries = 10;
    static constexpr int FirstKey = 12;
    static constexpr qint64 DefaultIntervalMs = 60000;

    ImpedanceRanges() { m_Since.start(); }

    // The names in the event's order: the eight electrodes, then "Ref" and "Ground".
    static QString entryName(int entry);

    void reset();
    void restartTimer() { m_Since.restart(); }
    void setIntervalMs(qint64 ms) { m_IntervalMs = ms; }

    bool isDue(bool connected, bool webEmulator) const
    {
        return connected && !webEmulator && m_Since.elapsed() >= m_IntervalMs;
    }
    // Folds the values of the keys 12-21 of one sample map into the entries 0-9.
    void fold(const QMap<int, double>& sample);
    // Something was seen for the first electrode since the last reset.
    bool hasValues() const { return m_Min[0] < 99990.0; }

    // The parameters of EventImpedanceRanges, in order: rx_min_/rx_max_ of each entry, window, charges.
    QList<QPair<QString, QVariant>> eventParams(int window, int charge) const;

    double minimum(int entry) const { return m_Min[size_t(entry)]; }
    double maximum(int entry) const { return m_Max[size_t(entry)]; }

private:
    std::array<double, Entries> m_Min{};
    std::array<double, Entries> m_Max{};
    QElapsedTimer m_Since;
    qint64 m_IntervalMs = DefaultIntervalMs;
};
