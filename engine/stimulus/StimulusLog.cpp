#include "engine/stimulus/StimulusLog.h"

#include "common/platform/MonotonicTick.h"
#include "common/services/CLogger.h"

#include <QFile>

const char* const StimulusLog::Header = "time; type; yes/no; cells id; win id";

QByteArray StimulusLog::formatRecord(const StimulusLogRecord& record)
{
    QByteArray line = QByteArray::number(record.time) + "; " + QByteArray::number(record.type) + "; ";
    const QList<int>& values = record.values;
    switch (record.type) {
    case StimulusLogRecord::Target:
        line += "0; ";
        if (!values.isEmpty())
            line += QByteArray::number(values.first());
        break;
    case StimulusLogRecord::LabelledFlash:
    case StimulusLogRecord::Flash:
    case StimulusLogRecord::Selection:
        for (int i = 0; i < values.size(); ++i) {
            if (i == 1)
                line += "; ";
            else if (i > 1)
                line += ", ";
            line += QByteArray::number(values.at(i));
        }
        if (values.size() == 1)
            line += "; ";
        break;
    case StimulusLogRecord::CalibrationResult:
        line += "0; 0";
        break;
    default:
        break;
    }
    line += "; " + QByteArray::number(record.windowId) + "\n";
    return line;
}

namespace {

// Looked at when a file does not end in a line end: a torn line left by a crash is cut off
// when its start lies this close to the end.
constexpr qint64 TornTailBytes = 4096;

// Makes the file end in a whole line before more are appended: a torn last line is cut off,
// or, when it is longer than any line of ours, closed with a line end.
bool endWithWholeLine(QFile& file, qint64* size, QByteArray* lines)
{
    if (*size == 0)
        return true;
    char last = 0;
    if (!file.seek(*size - 1) || file.read(&last, 1) != 1)
        return false;
    if (last == '\n')
        return true;
    const qint64 from = qMax<qint64>(0, *size - TornTailBytes);
    if (!file.seek(from))
        return false;
    const QByteArray tail = file.read(*size - from);
    const int end = tail.lastIndexOf('\n');
    if (end < 0 && from > 0) {
        lines->prepend('\n');
        return true;
    }
    const qint64 whole = from + end + 1;
    if (!file.resize(whole))
        return false;
    *size = whole;
    return true;
}

} // namespace

StimulusLog::~StimulusLog()
{
    reportLost();
}

void StimulusLog::setFileName(const QString& fileName)
{
    if (fileName != m_FileName)
        reportLost();
    m_FileName = fileName;
}

void StimulusLog::reportLost()
{
    // Only records that a failed flush kept are lost data; the records held before a first
    // recording are dropped by design when it starts.
    if (m_Failing && m_Logger && (m_Records.size() + m_Dropped) > 0)
        CLogger::Error(m_Logger, "Журнал стимулов '%s' не записан, потеряно записей: %i\n",
                       qUtf8Printable(m_FileName), int(m_Records.size()) + m_Dropped);
    if (m_Failing)
        m_Records.clear();
    m_Failing = false;
    m_Dropped = 0;
}

void StimulusLog::append(const StimulusLogRecord& record)
{
    if (m_Records.isEmpty())
        m_HeldSince = MonotonicTick::Milliseconds();
    if (m_Records.size() >= MaxKeptRecords) {
        m_Records.removeFirst();
        if (++m_Dropped == 1 && m_Logger)
            CLogger::Warning(m_Logger, "Журнал стимулов '%s' не записывается, старые записи отбрасываются\n",
                             qUtf8Printable(m_FileName));
    }
    m_Records.append(record);
}

void StimulusLog::flushIfOld()
{
    if (quint32(MonotonicTick::Milliseconds() - m_HeldSince) >= quint32(MaxHoldMs))
        flush();
}

bool StimulusLog::flush()
{
    QByteArray lines;
    for (const StimulusLogRecord& record : qAsConst(m_Records))
        lines += formatRecord(record);

    // Appended, not rewritten: a flush costs the same however long the session has run. One
    // unbuffered write puts the batch out at once, and a short write is cut back off, so the
    // file only ever holds whole lines.
    QFile file(m_FileName);
    bool ok = file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered);
    qint64 size = ok ? file.size() : 0;
    ok = ok && endWithWholeLine(file, &size, &lines);
    if (ok) {
        if (size == 0)
            lines.prepend(QByteArray(Header) + "\n");
        ok = file.write(lines) == lines.size();
        if (!ok)
            file.resize(size);
    }
    file.close();

    if (!ok) {
        if (!m_Failing && m_Logger)
            CLogger::Error(m_Logger, "Не удалось записать журнал стимулов '%s', записи (%i) сохранены до следующей попытки\n",
                           qUtf8Printable(m_FileName), int(m_Records.size()));
        m_Failing = true;
        // The next try comes a hold time later, not on every tick.
        m_HeldSince = MonotonicTick::Milliseconds();
        return false;
    }
    if (m_Failing && m_Logger)
        CLogger::Info(m_Logger, "Журнал стимулов '%s' записан после ошибки, отброшено записей: %i\n",
                      qUtf8Printable(m_FileName), m_Dropped);
    m_Failing = false;
    m_Dropped = 0;
    m_Records.clear();
    return true;
}
