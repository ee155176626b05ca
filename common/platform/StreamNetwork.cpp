/*
 * Keeps the process's one StreamNetwork behind a mutex and builds the default on first demand.
 */
#include "common/platform/StreamNetwork.h"

#include "common/platform/LslStreamNetwork.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& networkMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<StreamNetwork>& installed()
{
    static std::shared_ptr<StreamNetwork> network;
    return network;
}

} // namespace

std::shared_ptr<StreamNetwork> StreamNetwork::Current()
{
    QMutexLocker lock(&networkMutex());
    std::shared_ptr<StreamNetwork>& network = installed();
    // The first Current after start, or after SetCurrent(nullptr), tries the library once. A
    // failed load caches NoStreamNetwork, so the load is not retried until the network is reset.
    if (!network) {
        auto library = std::make_shared<LslStreamNetwork>();
        if (library->Load()) {
            network = library;
        } else {
            qDebug() << "StreamNetwork: no streaming library:" << library->ErrorString();
            network = std::make_shared<NoStreamNetwork>();
        }
    }
    return network;
}

void StreamNetwork::SetCurrent(std::shared_ptr<StreamNetwork> network)
{
    QMutexLocker lock(&networkMutex());
    installed() = std::move(network);
}
