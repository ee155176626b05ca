#pragma once

#include "client/engine/StimulusLogRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CLogger;

// The "_info.csv" beside each recording: every flash, selection and recording start on the
// EEG clock, gathered in memory and appended in batches. A member of the main window.
class StimulusLog
{
public:
    static constexpr int MaxHeldRecords = 1000;
    static const char* const Header;

    StimulusLog() = default;

    void setLogger(CLogger* logger) { m_Logger = logger; }

    QString fileName() const { return m_FileName; }
    void setFileName(const QString& fileName) { m_FileName = fileName; }

    const QList<StimulusLogRecord>& records() const { return m_Records; }
    int count() const { return m_Records.size(); }
    void append(const StimulusLogRecord& record) { m_Records.append(record); }
    void clear() { m_Records.clear(); }

    // Appends every held record to the file (with the header when the file is new) and
    // discards them, also when the file cannot be written.
    bool flush();

    static QByteArray formatRecord(const StimulusLogRecord& record);

private:
    QList<StimulusLogRecord> m_Records;
    QString m_FileName = QStringLiteral("unknown.csv");
    CLogger* m_Logger = nullptr;
};
