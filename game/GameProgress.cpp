/*
 * Stores the stage reached as plain decimal digits in a small file. read() opens the file, parse()
 * turns its bytes into a number and clamp() bounds that number to the stage table. save() writes
 * the digits through a save-file commit, so the old file is replaced only if every step succeeds.
 */
#include "game/GameProgress.h"

#include "game/GameLevelTable.h"
#include "common/services/CLogger.h"

#include <QFile>
#include <QSaveFile>

const char* const GameProgress::FileName = "progress.dat";

int GameProgress::parse(const QByteArray& bytes)
{
    if (bytes.size() > MaxFileBytes)
        return 0;
    bool ok = false;
    const int index = QString::fromUtf8(bytes).toInt(&ok, 10);
    return ok ? index : 0;
}

int GameProgress::clamp(int index)
{
    return qBound(0, index, GameLevelTable::FinalIndex);
}

int GameProgress::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // One byte past the limit is read so that an oversized file reaches parse() as too long: a
    // 65-byte file gives 0 rather than the number in its first 64 bytes.
    return clamp(parse(file.read(MaxFileBytes + 1)));
}

bool GameProgress::save(const QString& path, int index, CLogger* logger)
{
    QSaveFile file(path);
    const QByteArray digits = QByteArray::number(index);
    if (file.open(QIODevice::WriteOnly) && file.write(digits) == digits.size() && file.commit())
        return true;
    if (logger)
        CLogger::Warning(logger, "Не удалось сохранить прогресс в файл %s: %s\n", path.toUtf8().constData(),
                         file.errorString().toUtf8().constData());
    return false;
}
