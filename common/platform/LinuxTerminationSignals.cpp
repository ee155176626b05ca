#include "common/platform/LinuxTerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int Handled[3] = {SIGINT, SIGTERM, SIGHUP};

// Shared with the handler, which may touch nothing else.
volatile sig_atomic_t s_WriteFd = -1;
volatile sig_atomic_t s_Received = 0;

void onSignal(int signalNumber)
{
    // Only async-signal-safe calls from here on.
    const int savedErrno = errno;
    if (s_Received)
        _exit(LinuxTerminationSignals::SecondSignalStatusBase + signalNumber);
    s_Received = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const ssize_t written = ::write(s_WriteFd, &byte, 1);
    (void)written;
    errno = savedErrno;
}

} // namespace

LinuxTerminationSignals::LinuxTerminationSignals(QObject* parent)
    : TerminationSignals(parent)
{
}

LinuxTerminationSignals::~LinuxTerminationSignals()
{
    uninstall();
}

const char* LinuxTerminationSignals::signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "?";
    }
}

bool LinuxTerminationSignals::install()
{
    if (m_Installed || s_WriteFd != -1)
        return false;
    int fds[2] = {-1, -1};
    // The write end never blocks the handler; both ends stay out of child processes.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_ReadFd = fds[0];
    s_WriteFd = fds[1];
    s_Received = 0;

    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    // The other two wait while the handler runs; interrupted system calls go on.
    for (int signalNumber : Handled)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    m_Installed = true;
    for (int i = 0; i < 3; ++i) {
        if (::sigaction(Handled[i], &action, &m_Previous[i]) != 0) {
            uninstall();
            return false;
        }
    }

    m_Notifier = new QSocketNotifier(m_ReadFd, QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &LinuxTerminationSignals::onReadable);
    return true;
}

void LinuxTerminationSignals::uninstall()
{
    if (!m_Installed)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(Handled[i], &m_Previous[i], nullptr);
    m_Installed = false;
    delete m_Notifier;
    m_Notifier = nullptr;
    ::close(s_WriteFd);
    s_WriteFd = -1;
    ::close(m_ReadFd);
    m_ReadFd = -1;
}

void LinuxTerminationSignals::onReadable()
{
    unsigned char byte = 0;
    const ssize_t got = ::read(m_ReadFd, &byte, 1);
    if (got != 1)
        return;
    // Only the first signal is ever written: the handler ends the process on any later one.
    m_Notifier->setEnabled(false);
    announce(byte, signalName(byte));
}
