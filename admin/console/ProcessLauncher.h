#pragma once

#include <QString>
#include <QStringList>

// Starts another program of the suite detached from the console, which quits right after.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // False when the program could not be started (missing, not executable).
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory) = 0;
};

// The launcher of this platform: the program gets the argument list as it is, no shell.
class QtProcessLauncher : public ProcessLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;
};
