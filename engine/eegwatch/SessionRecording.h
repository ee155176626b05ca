#pragma once

#include "common/eeg/RecordingPaths.h"

#include <QDateTime>
#include <QString>

class CLogger;
class EegClock;
class StimulusLog;
class VexoEegDevice;

// Starts each session's BDF recording with its stimulus log beside it, on the first samples
// after a (re)connection. Owned by the chat client's main window.
class SessionRecording
{
public:
    SessionRecording(VexoEegDevice& eeg, StimulusLog& log, EegClock& clock, CLogger* logger)
        : m_Eeg(eeg)
        , m_Log(log)
        , m_Clock(clock)
        , m_Logger(logger)
    {
    }

    // The next sample batch starts a new recording.
    void setPending() { m_Pending = true; }
    bool isPending() const { return m_Pending; }
    // Emulated EEG comes from no device, so there is nothing to record; the stimulus log
    // still gets its file.
    void setEmulated(bool emulated) { m_Emulated = emulated; }

    // Starts the recording when one is pending; lastRowTime is the time of the batch's last
    // row. The respondent's name goes to the recording as given; empty names read "unknown".
    bool startIfPending(const QString& workDir, const QString& login, const QString& respondent, qint64 lastRowTime,
                        const QDateTime& now = QDateTime::currentDateTime());

    const RecordingPaths& paths() const { return m_Paths; }

private:
    VexoEegDevice& m_Eeg;
    StimulusLog& m_Log;
    EegClock& m_Clock;
    CLogger* m_Logger = nullptr;
    RecordingPaths m_Paths;
    bool m_Pending = true;
    bool m_Started = false;
    bool m_Emulated = false;
};
