#include "admin/console/MainWindow.h"
#include "engine/frame/ProgramStart.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    ProgramStart start;
    // The chat client and the game wait longer for the same lock: the console starts them and
    // then exits.
    start.lockWaitMs = 1000;
    // The classifier tests of the start-up run in parallel on the global pool.
    start.threadCount = 30;
    start.fatalMessageBox = false;
    start.prepare = [] { QCoreApplication::setApplicationVersion(QString::fromLatin1(MainWindow::Version)); };
    start.createWindow = [] {
        auto window = std::make_unique<MainWindow>();
        CLogger* log = window->GetLogger();
        return ProgramWindow{std::move(window), log};
    };
    // The console shows itself with its start screen.
    start.show = [](QWidget& window) { static_cast<MainWindow&>(window).ShowScreen(1); };
    return runProgram(argc, argv, start);
}
