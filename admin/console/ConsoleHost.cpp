/*
 * Holds the registered main window in an atomic pointer that any thread may read.
 */
#include "admin/console/ConsoleHost.h"

#include <atomic>

namespace {
std::atomic<ConsoleHost*> g_Host{nullptr};
}

ConsoleHost* ConsoleHost::instance()
{
    return g_Host.load();
}

void ConsoleHost::setInstance(ConsoleHost* host)
{
    g_Host.store(host);
}
