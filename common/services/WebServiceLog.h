#pragma once

#include "common/services/CLogger.h"

// True on a thread that runs a request whose owner logs its outcome itself (CheckOnline).
bool WebServiceLogMuted();

// Log entries of the server client's parts (each has its m_Logger); it may run without a logger.
#define WS_INFO(...) do { if (m_Logger && !WebServiceLogMuted()) CLogger::Info(m_Logger, __VA_ARGS__); } while (false)
#define WS_WARNING(...) do { if (m_Logger && !WebServiceLogMuted()) CLogger::Warning(m_Logger, __VA_ARGS__); } while (false)
#define WS_ERROR(...) do { if (m_Logger && !WebServiceLogMuted()) CLogger::Error(m_Logger, __VA_ARGS__); } while (false)

// The first steps of every request that needs a login; logName must be a literal.
#define WS_REQUIRE_LOGIN(logName)                                                                   \
    do {                                                                                            \
        if (!m_Session.initialized) {                                                               \
            WS_ERROR("WebService." logName ": сервис не инициализирован\n");                        \
            return false;                                                                           \
        }                                                                                           \
        if (!m_Session.loggedIn) {                                                                  \
            WS_ERROR("WebService." logName ": не вошли в систему\n");                               \
            return false;                                                                           \
        }                                                                                           \
    } while (false)
