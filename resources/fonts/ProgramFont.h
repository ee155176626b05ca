#pragma once

#include <QString>

// The font every program's screens are drawn in, bundled as a resource so that the letters of
// every layout language look alike on any machine. Loaded by each program's resources.
class ProgramFont
{
public:
    // Registers the font and makes it the application's; false when it could not be
    // registered, and the screens then fall back to the platform's default font.
    static bool load();
    static QString family();
};
