#pragma once

#include "common/platform/TerminationSignals.h"

#include <csignal>

class QSocketNotifier;

// SIGINT, SIGTERM and SIGHUP on Linux: the handler only writes the signal's number into a
// pipe (the one thing a handler may safely do here), a socket notifier reads it on the GUI
// thread. A signal that comes after the first ends the process at once with _exit. One may
// be installed at a time; destroying it gives the signals their earlier handlers back.
class LinuxTerminationSignals : public TerminationSignals
{
    Q_OBJECT

public:
    // The exit status when a second signal ends the process: the shell's for a death by it.
    static constexpr int SecondSignalStatusBase = 128;

    explicit LinuxTerminationSignals(QObject* parent = nullptr);
    ~LinuxTerminationSignals() override;

    bool install() override;

    static const char* signalName(int signalNumber);

private:
    void onReadable();
    void uninstall();

    QSocketNotifier* m_Notifier = nullptr;
    int m_ReadFd = -1;
    bool m_Installed = false;
    struct sigaction m_Previous[3] = {};
};
