#include "client/MainWindow.h"
#include "engine/frame/ProgramStart.h"
#include "resources/client/ClientResources.h"

#include <QtWebView>

int main(int argc, char* argv[])
{
    ProgramStart start;
    // Qt 5.15 wants the web view set up before the application object exists.
    start.beforeApplication = [] { QtWebView::initialize(); };
    start.prepare = [] { ClientResources::load(); };
    start.createWindow = ProgramWindow::make<MainWindow>;
    return runProgram(argc, argv, start);
}
