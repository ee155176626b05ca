#include "common/platform/FatalExit.h"
#include "common/platform/LinuxTerminationSignals.h"
#include "engine/frame/FatalMessageBox.h"
#include "engine/frame/FullScreenShow.h"
#include "engine/frame/SingleInstanceGuard.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"

#include <QApplication>
#include <QThreadPool>

namespace {

// How long a game started by the console waits for the console to exit and free the lock.
constexpr int LockWaitMs = 5000;

bool hasMaximizedFlag(const QStringList& arguments)
{
    for (const QString& arg : arguments) {
        if (arg.trimmed().toLower() == QLatin1String("-maximized"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);

    SingleInstanceGuard lock;
    if (!lock.acquire(LockWaitMs)) {
        SingleInstanceGuard::reportAlreadyRunning();
        return 1;
    }

    // Ctrl+C, kill and the end of the desktop session close the window as its exit button
    // does; it outlives the window, so a second signal while closing still ends at once.
    LinuxTerminationSignals termination;
    termination.install();

    FatalExit::SetHandler(showFatalAndExit);

    QThreadPool::globalInstance()->setMaxThreadCount(20);
    GameResources::load();

    MainWindow window;
    termination.setLogger(window.logger());
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, [&window]() {
        window.close();
        QCoreApplication::quit();
    });
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && hasMaximizedFlag(arguments)) {
        window.showMaximized();
    } else {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        showFullScreenCovering(window);
    }
    return app.exec();
}
