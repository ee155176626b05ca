/*
 * Reads, checks and writes the eight-entry electrode replacement table. load reads the file and
 * hands the text to parse. parse accepts the table only when it is whole and valid, and otherwise
 * resets to identity. save writes the table back one entry per line, which is the format parse
 * reads. setTable applies the same 0-7 range check to a table built in code.
 */
#include "common/eeg/ElectrodeReplaces.h"

#include "common/services/CLogger.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

bool ElectrodeReplaces::load(const QString& workDir, CLogger* logger)
{
    const QString folder = workDir + QDir::separator() + QStringLiteral("temp");
    // The folder is created even when the file is missing, and its result is not needed for the
    // read.
    QDir().mkpath(folder);
    QFile file(folder + QDir::separator() + QStringLiteral("electrode_replaces.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Eight short lines; anything much longer is not a table the console wrote.
    const QString text = QString::fromUtf8(file.read(4096));
    // The raw text is logged before parsing, so a rejected file can still be seen in the log.
    if (logger)
        CLogger::Info(logger, "Загрузили список замен каналов электродов:\n%s\n", text.toUtf8().constData());
    return parse(text, logger);
}

bool ElectrodeReplaces::parse(const QString& text, CLogger* logger)
{
    // Blank lines are skipped, so "3\n\n1\n…" reads 3 then 1, and lines past the eighth are
    // ignored.
    const QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Table table = identity();
    bool valid = parts.size() >= 8;
    // The loop stops at the first bad entry; a table already half filled is discarded below.
    for (int i = 0; valid && i < 8; ++i) {
        bool ok = false;
        const int value = parts.at(i).trimmed().toInt(&ok, 10);
        valid = ok && value >= 0 && value <= 7;
        table[size_t(i)] = value;
    }
    // A wrong table would feed electrodes from the wrong channels for the whole session, so a
    // damaged file leaves every electrode on its own channel.
    if (!valid) {
        m_Table = identity();
        if (logger)
            CLogger::Warning(logger, "Список замен каналов электродов не принят, замены не используются\n");
        return false;
    }
    m_Table = table;
    if (logger) {
        for (int i = 0; i < 8; ++i)
            CLogger::Info(logger, "\t%i=>%i\n", i, m_Table[size_t(i)]);
    }
    return true;
}

bool ElectrodeReplaces::save(const QString& workDir, QString* failure) const
{
    const QString folder = workDir + QDir::separator() + QStringLiteral("temp");
    if (!QDir().mkpath(folder)) {
        if (failure)
            *failure = QStringLiteral("cannot create ") + folder;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old table intact.
    QSaveFile file(folder + QDir::separator() + QStringLiteral("electrode_replaces.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (int entry : m_Table)
            file.write(QByteArray::number(entry) + '\n');
        if (file.commit())
            return true;
    }
    if (failure)
        *failure = file.errorString();
    return false;
}

bool ElectrodeReplaces::setTable(const Table& table)
{
    for (int entry : table) {
        if (entry < 0 || entry > 7)
            return false;
    }
    m_Table = table;
    return true;
}
