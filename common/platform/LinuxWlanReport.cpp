#include "LinuxWlanReport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The table has a line per interface; the query's answer a few per interface.
constexpr qint64 MaxReportBytes = 64 * 1024;
constexpr int CancelCheckMs = 20;

} // namespace

LinuxWlanReport::LinuxWlanReport(const QString& tablePath)
    : m_TablePath(tablePath)
{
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

bool LinuxWlanReport::runQuery(QString* text) const
{
    if (m_Program.isEmpty())
        return false;
    const QString program = QStandardPaths::findExecutable(m_Program);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, m_Arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(m_TimeLimitMs))
        return false;
    // A query that hangs must not hold the EEG connection up for longer than the limit, nor a
    // closing program at all: the wait is looked at in short steps.
    QDeadlineTimer limit(m_TimeLimitMs);
    while (!process.waitForFinished(CancelCheckMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (m_Cancelled.load() || limit.hasExpired()) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    *text = QString::fromLocal8Bit(process.readAll().left(int(MaxReportBytes)));
    return true;
}
