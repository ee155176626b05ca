#pragma once

#include <QString>

// Registers the game's QML screens, pictures and font, and the shared resources, with the running
// application; the program (or a test) calls load() once after creating its application object.
class GameResources
{
public:
    // False when the font could not be registered; the screens then fall back to the
    // platform's default font.
    static bool load();
};
