/*
 * Notes each termination request in the log while one is set and still alive, then emits
 * terminationRequested with its signal number.
 */
#include "common/platform/TerminationSignals.h"

#include "common/services/CLogger.h"

void TerminationSignals::setLogger(CLogger* logger)
{
    m_Logger = logger;
}

void TerminationSignals::announce(int signalNumber, const char* name)
{
    if (m_Logger)
        CLogger::Info(m_Logger.data(), "Получен сигнал %s, закрытие программы\n", name);
    emit terminationRequested(signalNumber);
}
