#include "GameResources.h"

#include "resources/fonts/ProgramFont.h"

static void initGameResources()
{
    Q_INIT_RESOURCE(game);
}

bool GameResources::load()
{
    initGameResources();
    return ProgramFont::load();
}
