#include "LinuxWlanReport.h"

#include "LinuxChildReaper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The table has a line per interface; the query's answer a few per interface.
constexpr qint64 MaxReportBytes = 64 * 1024;
constexpr int CancelCheckMs = 20;
constexpr int KilledCheckMs = 5;
constexpr int LooksPerSignalBurst = 8;

// A look that a signal broke is no hang: it is taken again at once, a few times.
ChildReaper::State lookThroughSignals(ChildReaper& reaper, pid_t child, int* status)
{
    ChildReaper::State state = ChildReaper::State::Interrupted;
    for (int look = 0; look < LooksPerSignalBurst && state == ChildReaper::State::Interrupted; ++look)
        state = reaper.look(child, status);
    return state;
}

} // namespace

LinuxWlanReport::LinuxWlanReport(const QString& tablePath, std::shared_ptr<ChildReaper> reaper)
    : m_TablePath(tablePath)
    , m_Reaper(reaper ? std::move(reaper) : std::make_shared<LinuxChildReaper>())
{
}

LinuxWlanReport::~LinuxWlanReport()
{
    collectKilled();
}

void LinuxWlanReport::setQuery(const QString& program, const QStringList& arguments)
{
    m_Program = program;
    m_Arguments = arguments;
}

bool LinuxWlanReport::read(QString* text)
{
    if (m_Cancelled.load())
        return false;
    QString table;
    QString query;
    const bool haveTable = readTable(&table);
    const bool haveQuery = runQuery(&query);
    if (text)
        *text = table + query;
    return haveTable || haveQuery;
}

bool LinuxWlanReport::readTable(QString* text) const
{
    if (m_TablePath.isEmpty())
        return false;
    QFile file(m_TablePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *text = QString::fromLocal8Bit(file.read(MaxReportBytes));
    return true;
}

bool LinuxWlanReport::runQuery(QString* text)
{
    if (m_Program.isEmpty())
        return false;
    const QString program = QStandardPaths::findExecutable(m_Program);
    if (program.isEmpty())
        return false;
    QByteArray output;
    if (!runWithoutFork(program, &output))
        return false;
    *text = QString::fromLocal8Bit(output);
    return true;
}

// QProcess forks: the kernel copies the page tables of this whole program while every other
// thread of it waits on its memory map, which held a full-screen window's GUI thread for up to a
// tenth of a second at each report. posix_spawn starts the child on this program's memory until
// it executes the query, and the program runs on.
bool LinuxWlanReport::runWithoutFork(const QString& program, QByteArray* output)
{
    collectKilled();
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Its answer and its complaints in one channel, as the report shows them.
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDERR_FILENO);
    // The child starts with no signal blocked or ignored, whatever this thread has set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : m_Arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        return false;
    }

    // A query that hangs must not hold the EEG connection up for longer than the limit, nor a
    // closing program at all: it is looked at in short steps.
    const QDeadlineTimer limit(m_TimeLimitMs);
    const auto givenUp = [&] { return m_Cancelled.load() || limit.hasExpired(); };
    bool open = true;
    while (open && !givenUp()) {
        pollfd ready{channel[0], POLLIN, 0};
        if (::poll(&ready, 1, CancelCheckMs) <= 0)
            continue;
        char chunk[4096];
        const ssize_t got = ::read(channel[0], chunk, sizeof chunk);
        if (got > 0)
            output->append(chunk, int(qMin<qint64>(got, MaxReportBytes - output->size())));
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            open = false;
    }
    ::close(channel[0]);
    int status = 0;
    for (;;) {
        const ChildReaper::State state = lookThroughSignals(*m_Reaper, child, &status);
        if (state == ChildReaper::State::Ended)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Collected elsewhere: its pid may be another process's by now, never to be killed.
        if (state == ChildReaper::State::Unknown)
            return false;
        if (givenUp())
            break;
        QThread::msleep(CancelCheckMs);
    }
    endQuery(child);
    return false;
}

void LinuxWlanReport::endQuery(pid_t child)
{
    m_Reaper->kill(child);
    // A killed query normally goes at once. One stuck in the kernel goes only when its call
    // returns, which neither the worker nor the program's end may wait for: it is collected at a
    // later query, or by the system once this program has ended.
    const QDeadlineTimer bound(KilledQueryWaitMs);
    for (;;) {
        int status = 0;
        const ChildReaper::State state = lookThroughSignals(*m_Reaper, child, &status);
        if (state == ChildReaper::State::Ended || state == ChildReaper::State::Unknown)
            return;
        if (bound.hasExpired())
            break;
        QThread::msleep(KilledCheckMs);
    }
    std::lock_guard<std::mutex> hold(m_KilledLock);
    m_Killed.append(child);
}

void LinuxWlanReport::collectKilled()
{
    std::lock_guard<std::mutex> hold(m_KilledLock);
    // A killed child's pid stays its own until it is collected, so looking at it again is safe.
    const auto gone = [this](pid_t child) {
        int status = 0;
        const ChildReaper::State state = lookThroughSignals(*m_Reaper, child, &status);
        return state == ChildReaper::State::Ended || state == ChildReaper::State::Unknown;
    };
    m_Killed.erase(std::remove_if(m_Killed.begin(), m_Killed.end(), gone), m_Killed.end());
}
