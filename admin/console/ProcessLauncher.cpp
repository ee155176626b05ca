/*
 * Starts the program detached through QProcess, with its arguments and working directory
 * unchanged.
 */
#include "admin/console/ProcessLauncher.h"

#include <QProcess>

bool QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}
