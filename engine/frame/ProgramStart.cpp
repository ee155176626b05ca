#include "engine/frame/ProgramStart.h"

#include "common/platform/FatalExit.h"
#include "common/platform/LinuxTerminationSignals.h"
#include "engine/frame/FatalMessageBox.h"
#include "engine/frame/FullScreenShow.h"
#include "engine/frame/SingleInstanceGuard.h"

#include <QApplication>
#include <QThreadPool>
#include <QWidget>

int runProgram(int argc, char* argv[], const ProgramStart& start)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    if (start.beforeApplication)
        start.beforeApplication();
    QApplication app(argc, argv);

    SingleInstanceGuard lock;
    if (!lock.acquire(start.lockWaitMs)) {
        SingleInstanceGuard::reportAlreadyRunning();
        return 1;
    }

    // Ctrl+C, kill and the end of the desktop session close the window as its exit button
    // does; it outlives the window, so a second signal while closing still ends at once.
    LinuxTerminationSignals termination;
    termination.install();

    if (start.fatalMessageBox)
        FatalExit::SetHandler(showFatalAndExit);

    QThreadPool::globalInstance()->setMaxThreadCount(start.threadCount);
    if (start.prepare)
        start.prepare();

    const ProgramWindow made = start.createWindow();
    QWidget* window = made.window.get();
    termination.setLogger(made.logger);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, window, [window]() {
        window->close();
        QCoreApplication::quit();
    });
    if (start.show)
        start.show(*window);
    else
        showMainWindow(*window, QCoreApplication::arguments(), start.framedWhenMaximized);
    return app.exec();
}
