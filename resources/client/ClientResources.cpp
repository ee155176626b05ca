/*
 * Registers the shared resources, then the client's own bundle, then the program font; load()
 * reports only whether the font registered.
 */
#include "ClientResources.h"

#include "resources/fonts/ProgramFont.h"
#include "resources/shared/SharedResources.h"

static void initClientResources()
{
    Q_INIT_RESOURCE(client);
}

bool ClientResources::load()
{
    SharedResources::load();
    initClientResources();
    return ProgramFont::load();
}

QString ClientResources::fontFamily()
{
    return ProgramFont::family();
}
