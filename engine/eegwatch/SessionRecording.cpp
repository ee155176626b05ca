#include "engine/eegwatch/SessionRecording.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool SessionRecording::startIfPending(const QString& workDir, const QString& login, const QString& respondent,
                                      qint64 lastRowTime, const QDateTime& now)
{
    if (!m_Pending)
        return false;
    m_Pending = false;
    m_Clock.restart(lastRowTime);

    // The records still held belong to the recording that ends here; they go to its own file
    // before the log takes the new name.
    if (m_Started && m_Log.count() > 0)
        m_Log.flush();

    const QString user = login.isEmpty() ? QStringLiteral("unknown") : login;
    const QString person = respondent.isEmpty() ? QStringLiteral("unknown") : respondent;
    m_Paths = RecordingPaths::make(workDir, user, person, now);
    if (!QDir().mkpath(m_Paths.folder) && m_Logger)
        CLogger::Error(m_Logger, "Не удалось создать папку записи %s\n", m_Paths.folder.toUtf8().constData());

    if (m_Logger)
        CLogger::Info(m_Logger, "Начинаем запись данных с ЭЭГ в файл: '%s'\n", m_Paths.recording.toUtf8().constData());
    bool recording = false;
    if (m_Emulated) {
        if (m_Logger)
            CLogger::Info(m_Logger, "Эмулированное ЭЭГ не записывается\n");
    } else {
        recording = m_Eeg.StartRecord(m_Paths.recording, respondent);
        if (!recording && m_Logger)
            CLogger::Error(m_Logger, "Не удалось начать запись ЭЭГ в файл %s\n",
                           m_Paths.recording.toUtf8().constData());
    }

    m_Log.setFileName(m_Paths.stimulusLog);
    // Only a stale log of this very name inside the recording's folder is ever removed.
    const QFileInfo stale(m_Paths.stimulusLog);
    if (stale.exists() && stale.absolutePath() == QFileInfo(m_Paths.folder).absoluteFilePath())
        QFile::remove(m_Paths.stimulusLog);
    m_Log.clear();
    m_Started = true;
    return recording;
}
