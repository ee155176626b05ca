#pragma once

#include "common/eeg/ElectrodeReplaces.h"
#include "common/services/StimulusEpoch.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

// Counts the sample batches with a detached electrode and decides when a detachment is
// reported (EventElectrodesOff, the error screen) and when its end is (EventElectrodesBack). A member of the
// chat client's main window, fed with the last row of every batch.
class ElectrodeWatch
{
public:
    // Batches with a detached electrode before the first report; the report comes on the next.
    static constexpr int ReportAfter = 100;

    enum Outcome {
        Collect,   // the rows go on into the epochs
        Hold,      // a detachment is being counted; the rows still go into the epochs
        Report,    // report the detached electrodes; the rows are not collected
        Recovered, // a reported detachment has ended; the rows are not collected
    };

    static const char* electrodeName(int position);

    // The electrode positions whose status bit (the channel-map key of the position) is 0.
    // Replaced positions are never detached; nor is any under EEG emulation.
    static QList<int> detachedElectrodes(const SampleRow& row, const QVector<int>& channelMap,
                                         const ElectrodeReplaces::Table& replaces);

    Outcome onBatch(const QList<int>& detached, bool ignoreLoss);

    bool isReported() const { return m_Reported; }
    const QList<int>& reportedElectrodes() const { return m_ReportedElectrodes; }
    int counter() const { return m_Counter; }

    // "=_P3_O1_" for P3 and O1.
    static QString offListCode(const QList<int>& electrodes);
    // The translated prefix followed by " P3 " and so on.
    static QString offListText(const QString& prefix, const QList<int>& electrodes);
    static QList<QPair<QString, QVariant>> detachedEventParams(int window, int charge, const QList<int>& electrodes);
    static QList<QPair<QString, QVariant>> recoveredEventParams(int window, int charge);

private:
    int m_Counter = 0;
    bool m_Reported = false;
    QList<int> m_ReportedElectrodes;
};
