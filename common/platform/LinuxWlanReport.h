#pragma once

#include "WlanReport.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>

// The wireless report on Linux: the kernel's table of wireless interfaces (link quality,
// signal and noise per interface) and, when a query program is given and installed, its
// answer. No shell runs; the program gets an argument list and a time limit. Reads may run on a
// worker thread.
class LinuxWlanReport : public WlanReport
{
public:
    static constexpr int DefaultTimeLimitMs = 3000;

    explicit LinuxWlanReport(const QString& tablePath = QStringLiteral("/proc/net/wireless"));

    // A program that describes the link, e.g. "iw" with {"dev"}; looked up on the PATH.
    void setQuery(const QString& program, const QStringList& arguments);
    void setTimeLimitMs(int ms) { m_TimeLimitMs = ms; }

    bool read(QString* text) override;
    void cancel() override { m_Cancelled.store(true); }

private:
    bool readTable(QString* text) const;
    bool runQuery(QString* text) const;
    bool runWithoutFork(const QString& program, QByteArray* output) const;

    QString m_TablePath;
    QString m_Program;
    QStringList m_Arguments;
    int m_TimeLimitMs = DefaultTimeLimitMs;
    std::atomic<bool> m_Cancelled{false};
};
