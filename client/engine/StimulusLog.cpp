/*
 * Turns stimulus records into semicolon-separated lines and writes the held batch to the log file.
 * flush reads what the file already holds, or starts with the header when it is absent, and
 * appends one line per record. It then rewrites the whole file in one commit, and drops the held
 * records whether or not the write succeeded.
 */
#include "client/engine/StimulusLog.h"

#include "common/services/CLogger.h"

#include <QFile>
#include <QSaveFile>

const char* const StimulusLog::Header = "time; type; yes/no; cells id; win id";

// Example: time 100, type 2, values {5, 7, 9} and window 3 give "100; 2; 5; 7, 9; 3"; with the
// single value {5} the empty column is kept: "100; 2; 5; ; 3".
QByteArray StimulusLog::formatRecord(const StimulusLogRecord& record)
{
    QByteArray line = QByteArray::number(record.time) + "; " + QByteArray::number(record.type) + "; ";
    const QList<int>& values = record.values;
    switch (record.type) {
    // Type 1 writes 0 in the yes/no column and only the first value as cells; with no values the
    // cells column stays empty.
    case 1:
        line += "0; ";
        if (!values.isEmpty())
            line += QByteArray::number(values.first());
        break;
    case 2:
    case 3:
    case 10:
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
    case 11:
        line += "0; 0";
        break;
    // Any other type leaves the middle columns out, giving "time; type; ; window".
    default:
        break;
    }
    line += "; " + QByteArray::number(record.windowId) + "\n";
    return line;
}

bool StimulusLog::flush()
{
    QByteArray content;
    QFile existing(m_FileName);
    bool ok = true;
    if (existing.exists()) {
        if (existing.open(QIODevice::ReadOnly)) {
            content = existing.readAll();
            existing.close();
        } else {
            // An existing file that cannot be read fails the flush instead of being overwritten
            // without its earlier lines.
            ok = false;
        }
    } else {
        content = QByteArray(Header) + "\n";
    }

    if (ok) {
        for (const StimulusLogRecord& record : qAsConst(m_Records))
            content += formatRecord(record);
        // The whole file is rewritten through a save file, so that a failing disk never
        // leaves a recording's log with a torn line or without its earlier lines.
        QSaveFile file(m_FileName);
        ok = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    }

    if (!ok && m_Logger)
        CLogger::Error(m_Logger, "Не удалось записать журнал стимулов '%s', потеряно записей: %i\n",
                       qUtf8Printable(m_FileName), int(m_Records.size()));
    // Records are dropped even after a failed write; the error above counts how many were lost.
    m_Records.clear();
    return ok;
}
