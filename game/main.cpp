#include "engine/frame/ProgramStart.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"

int main(int argc, char* argv[])
{
    ProgramStart start;
    start.prepare = [] { GameResources::load(); };
    start.createWindow = ProgramWindow::make<MainWindow>;
    // Maximised for the developers' desk, with the frame to move it by.
    start.framedWhenMaximized = true;
    return runProgram(argc, argv, start);
}
