#pragma once

#include "WlanReport.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

#include <sys/types.h>

class ChildReaper;

// The wireless report on Linux: the kernel's table of wireless interfaces (link quality,
// signal and noise per interface) and, when a query program is given and installed, its
// answer. No shell runs; the program gets an argument list and a time limit. Reads may run on a
// worker thread, several at a time.
class LinuxWlanReport : public WlanReport
{
public:
    static constexpr int DefaultTimeLimitMs = 3000;
    // How long a query killed at its limit or at a cancel is looked after before it is left to be
    // collected later.
    static constexpr int KilledQueryWaitMs = 100;

    // A null reaper takes the system's calls.
    explicit LinuxWlanReport(const QString& tablePath = QStringLiteral("/proc/net/wireless"),
                             std::shared_ptr<ChildReaper> reaper = nullptr);
    // Collects the killed queries that have gone by now; the others are left to the system.
    ~LinuxWlanReport() override;

    // A program that describes the link, e.g. "iw" with {"dev"}; looked up on the PATH.
    void setQuery(const QString& program, const QStringList& arguments);
    void setTimeLimitMs(int ms) { m_TimeLimitMs = ms; }

    bool read(QString* text) override;
    void cancel() override { m_Cancelled.store(true); }

private:
    bool readTable(QString* text) const;
    bool runQuery(QString* text);
    bool runWithoutFork(const QString& program, QByteArray* output);
    // Kills a query given up and collects it if it goes within KilledQueryWaitMs; else keeps it
    // for collectKilled.
    void endQuery(pid_t child);
    // Collects the killed queries that have gone since, without waiting for the others.
    void collectKilled();

    QString m_TablePath;
    QString m_Program;
    QStringList m_Arguments;
    int m_TimeLimitMs = DefaultTimeLimitMs;
    std::atomic<bool> m_Cancelled{false};
    std::shared_ptr<ChildReaper> m_Reaper;
    std::mutex m_KilledLock;
    // Killed, not yet collected: a query stuck in the kernel (a wedged wireless driver) takes
    // its SIGKILL only when that call returns.
    QVector<pid_t> m_Killed;
};
