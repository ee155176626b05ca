/*
 * Writes the fatal title and text to the error stream, shows them in a critical box unless the
 * platform has no screen, then exits with FatalExit's status.
 */
#include "engine/frame/FatalMessageBox.h"

#include "common/platform/FatalExit.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

void showFatalAndExit(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    std::fflush(stderr);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    std::exit(FatalExit::ExitStatus);
}
