#pragma once

// Registers the console's QML (the head diagram and its electrode markers, the calibration's
// screens), the calibration's pictures and the shared resources with the running application;
// the main window calls load() before it builds its first screen.
class AdminResources
{
public:
    static void load();
};
