/*
 * Registers the shared resources, then the game's own bundle, then the program font, whose result
 * load() returns.
 */
#include "GameResources.h"

#include "resources/fonts/ProgramFont.h"
#include "resources/shared/SharedResources.h"

static void initGameResources()
{
    Q_INIT_RESOURCE(game);
}

bool GameResources::load()
{
    SharedResources::load();
    initGameResources();
    return ProgramFont::load();
}
