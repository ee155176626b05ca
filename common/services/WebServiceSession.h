#pragma once

#include "common/services/WebServiceTransport.h"

#include <QMutex>
#include <QString>

#include <atomic>

class CLogger;

// What the server client's parts share: the main handle, the server's address and the login.
// Owned by WebService; the endpoint groups and the long-polling loops read it.
struct WebServiceSession
{
    WebServiceSession(const void* owner, CLogger* logger, std::atomic<bool>& initialized)
        : owner(owner)
        , logger(logger)
        , initialized(initialized)
        , transport(logger)
    {
    }

    QString Host() const
    {
        QMutexLocker lock(&hostMutex);
        return host;
    }

    // Seeds the request ids of this client.
    const void* const owner;
    CLogger* const logger;
    // WebService's own flag, read by its owner too.
    std::atomic<bool>& initialized;
    std::atomic<bool> loggedIn{false};
    std::atomic<qint64> userId{-1};
    // Held by every request on the main handle; guards it and the members below but the host.
    QMutex mutex;
    WebServiceTransport transport;
    // Written under both locks, so that Host() needs only this one.
    mutable QMutex hostMutex;
    QString host;
    QString token;
    QString classifierUrl;
    QString classifierParams;
    int eegType = 0;
};
