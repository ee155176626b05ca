/*
 * Finds detached electrodes in a row's status word and debounces them across batches. onBatch
 * reports once the consecutive batches with a detachment exceed ReportAfter, and reports recovery
 * on the first clean batch after a report. The static helpers build the names, the off-list code
 * and text, and the server event parameters for positions 0 to 7.
 */
#include "engine/eegwatch/ElectrodeWatch.h"

#include "common/eeg/SampleRowMapper.h"

#include <cmath>

namespace {

const char* const Names[8] = {"P3", "Po7", "O1", "Pz", "Oz", "O2", "Po8", "P4"};

} // namespace

const char* ElectrodeWatch::electrodeName(int position)
{
    // Positions outside 0..7 give an empty name, so they add only separators to the off-list code
    // and text.
    return position >= 0 && position < 8 ? Names[position] : "";
}

QList<int> ElectrodeWatch::detachedElectrodes(const SampleRow& row, const QVector<int>& channelMap,
                                              const ElectrodeReplaces::Table& replaces)
{
    QList<int> detached;
    const double status = row[SampleRowMapper::StatusIndex];
    // A status word that is no 64-bit integer says nothing about the electrodes.
    if (!std::isfinite(status) || status <= -9.2e18 || status >= 9.2e18)
        return detached;
    const quint64 bits = quint64(qint64(status));
    // Only unreplaced positions among the first 8 are tested. A clear bit at channelMap[i] marks
    // position i as detached; for example, channelMap[2] = 5 with bit 5 clear reports 2 (O1).
    for (int i = 0; i < 8 && i < channelMap.size(); ++i) {
        if (replaces[size_t(i)] != i)
            continue;
        const int bit = channelMap.at(i);
        if (bit < 0 || bit > 63)
            continue;
        if (((bits >> bit) & 1u) == 0)
            detached.append(i);
    }
    return detached;
}

ElectrodeWatch::Outcome ElectrodeWatch::onBatch(const QList<int>& detached, bool ignoreLoss)
{
    if (!detached.isEmpty()) {
        ++m_Counter;
        // With ignoreLoss every such batch holds while the counter keeps growing. Otherwise the
        // batch that takes the count past ReportAfter reports and restarts the count.
        if (m_Counter <= ReportAfter || ignoreLoss)
            return Hold;
        m_Counter = 0;
        m_Reported = true;
        m_ReportedElectrodes = detached;
        return Report;
    }
    // A clean batch resets the count, so only consecutive batches lead to a report, and Recovered
    // comes once per report.
    m_Counter = 0;
    if (!m_Reported)
        return Collect;
    m_Reported = false;
    m_ReportedElectrodes.clear();
    return Recovered;
}

QString ElectrodeWatch::offListCode(const QList<int>& electrodes)
{
    QString code = QStringLiteral("=_");
    for (int e : electrodes)
        code += QString::fromLatin1(electrodeName(e)) + QLatin1Char('_');
    return code;
}

QString ElectrodeWatch::offListText(const QString& prefix, const QList<int>& electrodes)
{
    QString text = prefix;
    for (int e : electrodes)
        text += QString::asprintf(" %s ", electrodeName(e));
    return text;
}

QList<QPair<QString, QVariant>> ElectrodeWatch::detachedEventParams(int window, int charge,
                                                                    const QList<int>& electrodes)
{
    return {{QStringLiteral("window"), window},
            {QStringLiteral("charges"), charge},
            {QStringLiteral("offlist"), offListCode(electrodes)}};
}

QList<QPair<QString, QVariant>> ElectrodeWatch::recoveredEventParams(int window, int charge)
{
    return {{QStringLiteral("window"), window}, {QStringLiteral("charges"), charge}};
}
