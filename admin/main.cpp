#include "admin/console/MainWindow.h"
#include "common/platform/LinuxTerminationSignals.h"
#include "engine/frame/SingleInstanceGuard.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);

    // The chat client and the game hold the same lock; a second console only warns (here no
    // window of another attempt is looked for: the warning is shown every time).
    SingleInstanceGuard lock;
    if (!lock.acquire(1000)) {
        SingleInstanceGuard::reportAlreadyRunning();
        return 1;
    }

    // Ctrl+C, kill and the end of the desktop session close the console as its Exit does.
    LinuxTerminationSignals termination;
    termination.install();

    // The classifier tests of the start-up run in parallel on the global pool.
    QThreadPool::globalInstance()->setMaxThreadCount(30);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(MainWindow::Version));

    auto* window = new MainWindow();
    termination.setLogger(window->GetLogger());
    QObject::connect(&termination, &TerminationSignals::terminationRequested, window, [window]() {
        window->close();
        QCoreApplication::quit();
    });
    window->ShowScreen(1);
    const int code = app.exec();
    delete window;
    return code;
}
