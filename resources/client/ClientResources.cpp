#include "ClientResources.h"

#include "resources/fonts/ProgramFont.h"

static void initClientResources()
{
    Q_INIT_RESOURCE(client);
}

bool ClientResources::load()
{
    initClientResources();
    return ProgramFont::load();
}

QString ClientResources::fontFamily()
{
    return ProgramFont::family();
}
