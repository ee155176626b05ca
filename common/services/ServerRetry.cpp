#include "common/services/ServerRetry.h"

#include "common/services/CLogger.h"
#include "common/services/WebService.h"

#include <QtConcurrent>

#include <algorithm>

ServerRetry::ServerRetry(WebService& service, CLogger* logger, QObject* parent)
    : ServerRetry(
          [&service] {
              Outcome outcome;
              outcome.online = service.CheckOnline(&outcome.failure);
              outcome.noServer = !outcome.online && WebService::LastRequestFoundNoServer();
              return outcome;
          },
          logger, nullptr, parent)
{
    m_WaitAtEnd = true;
}

ServerRetry::ServerRetry(Check check, CLogger* logger, QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , m_Check(std::move(check))
    , m_Pool(pool ? pool : QThreadPool::globalInstance())
    , m_Logger(logger)
{
    m_Timer.setSingleShot(true);
    connect(&m_Timer, &QTimer::timeout, this, &ServerRetry::beginTry);
    connect(&m_Watcher, &QFutureWatcher<Outcome>::finished, this, &ServerRetry::onTryEnded);
}

ServerRetry::~ServerRetry()
{
    m_Timer.stop();
    if (m_WaitAtEnd)
        m_Watcher.waitForFinished();
}

void ServerRetry::setPauses(int firstMs, int longestMs)
{
    m_FirstPauseMs = std::max(firstMs, 1);
    m_LongestPauseMs = std::max(longestMs, m_FirstPauseMs);
}

void ServerRetry::start()
{
    m_Active = true;
    // A try under way schedules the next one when it ends.
    if (!m_Trying && !m_Timer.isActive())
        scheduleNext();
}

void ServerRetry::stop()
{
    m_Active = false;
    m_Timer.stop();
    m_PauseMs = 0;
    m_FailedSinceLog = 0;
    m_SinceLog.invalidate();
}

void ServerRetry::tryNow()
{
    if (!m_Active || m_Trying)
        return;
    // Checks that succeed while the server still fails its online check (it accepts
    // connections but does not answer) must not drive the tries faster than the pauses.
    if (m_SinceTry.isValid() && m_SinceTry.elapsed() < m_FirstPauseMs)
        return;
    m_Timer.stop();
    beginTry();
}

void ServerRetry::beginTry()
{
    if (!m_Active || m_Trying)
        return;
    m_Trying = true;
    m_SinceTry.start();
    emit tryStarted();
    // On the pool: an online check that waits for a server that does not answer would hold the
    // window's ticks for seconds.
    m_Watcher.setFuture(QtConcurrent::run(m_Pool, m_Check));
}

void ServerRetry::onTryEnded()
{
    m_Trying = false;
    if (!m_Active)
        return;
    const Outcome outcome = m_Watcher.result();
    emit tryEnded(outcome);
    if (!m_Active)
        return;
    if (outcome.online) {
        if (m_Logger)
            CLogger::Info(m_Logger, "WebService: сервер снова на связи, вход в систему\n");
        // The pause is kept: a log-in that meets a server error goes on from it (start), so a
        // server that answers the check but fails the log-in is not asked every second.
        m_Active = false;
        m_Timer.stop();
        emit serverOnline();
        return;
    }
    if (!outcome.noServer) {
        // The server answers and refuses the check: asking again would change nothing.
        if (m_Logger)
            CLogger::Warning(m_Logger, "WebService: сервер отказал в проверке связи (%s), попытки прекращены\n",
                         outcome.failure.toUtf8().constData());
        stop();
        return;
    }
    ++m_FailedSinceLog;
    scheduleNext();
    if (!m_SinceLog.isValid() || m_SinceLog.elapsed() >= m_LongestPauseMs) {
        if (m_Logger)
            CLogger::Info(m_Logger, "WebService: нет связи с сервером (%s), неудачных попыток: %i, следующая через %i мс\n",
                      outcome.failure.toUtf8().constData(), m_FailedSinceLog, m_PauseMs);
        m_FailedSinceLog = 0;
        m_SinceLog.start();
    }
}

void ServerRetry::scheduleNext()
{
    m_PauseMs = m_PauseMs == 0 ? m_FirstPauseMs : std::min(m_PauseMs * 2, m_LongestPauseMs);
    m_Timer.start(m_PauseMs);
}
