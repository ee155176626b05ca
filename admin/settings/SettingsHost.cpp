/*
 * Keeps the process's host pointer in one atomic that setInstance writes and instance reads; it is
 * null until set.
 */
#include "admin/settings/SettingsHost.h"

#include <atomic>

namespace {
std::atomic<SettingsHost*> g_Host{nullptr};
}

SettingsHost* SettingsHost::instance()
{
    return g_Host.load();
}

void SettingsHost::setInstance(SettingsHost* host)
{
    g_Host.store(host);
}
