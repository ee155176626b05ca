#pragma once

#include "engine/stimulus/StimulusLogRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CLogger;

// The "_info.csv" beside each recording: every flash, selection and recording start on the
// EEG clock, gathered in memory and appended in batches. A member of the main window.
class StimulusLog
{
public:
    // registerStimulus flushes before adding a record to this many.
    static constexpr int MaxHeldRecords = 1000;
    // While the file cannot be written the records wait for the next try, the oldest dropped
    // beyond this many.
    static constexpr int MaxKeptRecords = MaxHeldRecords + 1;
    // A crash loses at most this much of the markers: older records go to the file.
    static constexpr int MaxHoldMs = 1000;
    static const char* const Header;

    StimulusLog() = default;
    ~StimulusLog();

    void setLogger(CLogger* logger) { m_Logger = logger; }

    QString fileName() const { return m_FileName; }
    // A new file: records that could not be written to the old one are reported lost.
    void setFileName(const QString& fileName);

    const QList<StimulusLogRecord>& records() const { return m_Records; }
    int count() const { return m_Records.size(); }
    void append(const StimulusLogRecord& record);
    void clear() { m_Records.clear(); }

    // Appends every held record to the file (with the header when the file is new or empty)
    // in one open-append-close, and discards them. When the file cannot be opened or written
    // the records are kept for the next try and the file is left as it was.
    bool flush();
    // Called on every EEG tick: flushes once the oldest held record has waited MaxHoldMs, and
    // costs one test when nothing is held.
    void flushIfDue()
    {
        if (!m_Records.isEmpty())
            flushIfOld();
    }

    static QByteArray formatRecord(const StimulusLogRecord& record);

private:
    void flushIfOld();
    void reportLost();

    QList<StimulusLogRecord> m_Records;
    QString m_FileName = QStringLiteral("unknown.csv");
    CLogger* m_Logger = nullptr;
    // MonotonicTick of the oldest held record, or of the last failed try.
    quint32 m_HeldSince = 0;
    // The last flush failed; its error is logged once until a flush succeeds.
    bool m_Failing = false;
    int m_Dropped = 0;
};
