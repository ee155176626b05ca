#include "client/ServerJobs.h"

ServerJobs::ServerJobs(QObject* parent)
    : QObject(parent)
{
    // One at a time: the server client serves one request at a time anyway, and the log-in
    // must be done before the lists that need it are asked for.
    m_Pool.setMaxThreadCount(1);
}

ServerJobs::~ServerJobs()
{
    waitForDone();
}

void ServerJobs::waitForDone()
{
    m_Pool.waitForDone();
}
