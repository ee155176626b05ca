/*
 * Registers the shared resources first, then the console's admin and memory bundles.
 */
#include "AdminResources.h"

#include "resources/shared/SharedResources.h"

#include <QtGlobal>

static void initAdminResources()
{
    Q_INIT_RESOURCE(admin);
    Q_INIT_RESOURCE(memory);
}

void AdminResources::load()
{
    SharedResources::load();
    initAdminResources();
}
