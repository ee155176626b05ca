#include "AdminResources.h"

#include <QtGlobal>

static void initAdminResources()
{
    Q_INIT_RESOURCE(admin);
}

void AdminResources::load()
{
    initAdminResources();
}
