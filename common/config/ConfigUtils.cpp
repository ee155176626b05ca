/*
 * Encodes and decodes the fields of the settings records and reads or writes whole settings files.
 * Ints are four big-endian bytes. A UTF-16 string is a count of units that includes a closing
 * null, followed by big-endian units. A Base64 string is a byte count followed by the encoded
 * UTF-8. The static readers wrap a Cursor over the data, and Cursor holds every step within the
 * data's end, so short data or a count larger than the data never reads past it.
 */
#include "ConfigUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <QtGlobal>

int ConfigUtils::ReadInt(const QByteArray& data)
{
    // Fewer than four bytes read as 0 rather than as part of a value.
    if (data.size() < 4)
        return 0;
    return qFromBigEndian<qint32>(data.constData());
}

QString ConfigUtils::ReadUtf16String(const QByteArray& data, int* consumed)
{
    Cursor cursor(data);
    const QString text = cursor.Utf16();
    if (consumed)
        *consumed = cursor.Position();
    return text;
}

QString ConfigUtils::ReadBase64String(const QByteArray& data, int* consumed)
{
    Cursor cursor(data);
    const QString text = cursor.Base64();
    if (consumed)
        *consumed = cursor.Position();
    return text;
}

void ConfigUtils::WriteInt(QByteArray* out, int value)
{
    char bytes[4];
    qToBigEndian<qint32>(value, bytes);
    out->append(bytes, 4);
}

void ConfigUtils::WriteUtf16String(QByteArray* out, const QString& text)
{
    // The count includes the closing null as one unit. For example, "ab" is written as count 3,
    // then 00 61 00 62, then 00 00, which is 10 bytes in all.
    WriteInt(out, text.size() + 1);
    for (const QChar unit : text) {
        out->append(static_cast<char>(unit.unicode() >> 8));
        out->append(static_cast<char>(unit.unicode() & 0xFF));
    }
    out->append(2, '\0');
}

void ConfigUtils::WriteBase64String(QByteArray* out, const QString& text)
{
    const QByteArray encoded = text.toUtf8().toBase64();
    WriteInt(out, encoded.size());
    out->append(encoded);
}

void ConfigUtils::Cursor::Int(int* field)
{
    if (Remaining() >= 4)
        *field = qFromBigEndian<qint32>(m_Data.constData() + m_Position);
    // Moves four bytes even when fewer remain; Skip stops the position at the end.
    Skip(4);
}

int ConfigUtils::Cursor::StringCount()
{
    // A string whose count lies past the end takes no bytes.
    if (Remaining() < 4)
        return 0;
    int count = 0;
    Int(&count);
    return count;
}

QString ConfigUtils::Cursor::Utf16()
{
    const int count = StringCount();
    if (count <= 0)
        return QString();
    // The count comes from the file: bound it by the bytes that are really there.
    const qint64 units = qMin<qint64>(count, Remaining() / 2);
    QString text;
    text.reserve(static_cast<int>(units));
    for (qint64 i = 0; i < units; ++i) {
        const ushort unit = static_cast<ushort>((Byte(static_cast<int>(2 * i)) << 8) | Byte(static_cast<int>(2 * i + 1)));
        // The first null unit ends the text; any units after it within the count are passed over,
        // not read.
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    // The cursor moves by the declared count, not by the units read, so the next field starts
    // where the writer put it.
    Skip(2 * static_cast<qint64>(count));
    return text;
}

QString ConfigUtils::Cursor::Base64()
{
    const int count = StringCount();
    if (count <= 0)
        return QString();
    const int available = static_cast<int>(qMin<qint64>(count, Remaining()));
    const QByteArray encoded = QByteArray::fromRawData(m_Data.constData() + m_Position, available);
    Skip(count);
    return QString::fromUtf8(QByteArray::fromBase64(encoded));
}

void ConfigUtils::Cursor::Skip(qint64 bytes)
{
    // A negative step counts as 0 and the position never passes the end, so AtEnd holds after any
    // overrun.
    m_Position = static_cast<int>(qBound<qint64>(0, m_Position + qMax<qint64>(0, bytes), m_Data.size()));
}

QByteArray ConfigUtils::Cursor::Rest() const
{
    return QByteArray::fromRawData(m_Data.constData() + m_Position, Remaining());
}

bool ConfigUtils::ReadWholeFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Both this check and the bounded read below apply: a file that grows between them still gives
    // at most MaxFileSize + 1 bytes, and that is refused.
    if (file.size() > MaxFileSize) {
        qWarning("Settings file %s is too large (%lld bytes), not read", qPrintable(path), file.size());
        return false;
    }
    *bytes = file.read(MaxFileSize + 1);
    return bytes->size() <= MaxFileSize;
}

bool ConfigUtils::WriteWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        // Discards the temporary file, so the old file stays as it was.
        file.cancelWriting();
        return false;
    }
    return true;
}
