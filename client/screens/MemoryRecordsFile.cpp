/*
 * Converts memory-game record files to and from a Content of a place and its records, as a
 * big-endian QDataStream. read and write work on any QIODevice. load and save wrap them with a
 * file; save goes through QSaveFile, so the file is replaced only on commit. Texts are decoded by
 * hand so that each length is checked before any bytes are read.
 */
#include "client/screens/MemoryRecordsFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// QDataStream writes this length for a null QString.
const quint32 NullText = 0xFFFFFFFFu;

// One text, its length checked against what the device still holds before anything is
// allocated.
bool readText(QDataStream& in, QIODevice* device, QString* text)
{
    quint32 bytes = 0;
    in >> bytes;
    if (in.status() != QDataStream::Ok)
        return false;
    if (bytes == NullText) {
        *text = QString();
        return true;
    }
    // A display text is a few characters; a pipe cannot say how much is left, so it gets a cap.
    const qint64 left = device->isSequential() ? qint64(1) << 20 : device->bytesAvailable();
    if (bytes % 2 != 0 || qint64(bytes) > left)
        return false;
    const QByteArray raw = device->read(bytes);
    if (raw.size() != int(bytes))
        return false;
    QString out(int(bytes / 2), Qt::Uninitialized);
    const uchar* p = reinterpret_cast<const uchar*>(raw.constData());
    for (int i = 0; i < out.size(); ++i)
        out[i] = QChar(ushort(p[2 * i] << 8 | p[2 * i + 1]));
    *text = out;
    return true;
}

} // namespace

bool MemoryRecordsFile::read(QIODevice* device, Content* content)
{
    if (!device || !content)
        return false;
    QDataStream in(device);
    in.setByteOrder(QDataStream::BigEndian);
    qint32 place = 0;
    quint32 count = 0;
    in >> place;
    if (in.status() != QDataStream::Ok)
        return false;
    content->place = place;
    content->records.clear();
    in >> count;
    // A file that holds only the place still counts as read, with no records.
    if (in.status() != QDataStream::Ok)
        return true;
    // The count is not trusted for any allocation: the loop ends at the first record that
    // is not whole.
    for (quint32 i = 0; i < count; ++i) {
        qint32 key = 0;
        in >> key;
        QString text;
        if (in.status() != QDataStream::Ok || !readText(in, device, &text))
            break;
        content->records.insert(key, text);
    }
    return true;
}

bool MemoryRecordsFile::write(QIODevice* device, const Content& content)
{
    if (!device)
        return false;
    QDataStream out(device);
    out.setByteOrder(QDataStream::BigEndian);
    // The fixed version sets how QString is written, and the hand-written reader decodes that
    // layout.
    out.setVersion(QDataStream::Qt_5_0);
    out << qint32(content.place) << quint32(content.records.size());
    // Walking back from the end writes the largest score first, the order the format gives.
    for (auto it = content.records.constEnd(); it != content.records.constBegin();) {
        --it;
        out << qint32(it.key()) << it.value();
    }
    return out.status() == QDataStream::Ok;
}

bool MemoryRecordsFile::load(const QString& path, Content* content)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reading into a local Content means a failed read leaves the caller's content untouched.
    Content read;
    if (!MemoryRecordsFile::read(&file, &read))
        return false;
    *content = read;
    return true;
}

bool MemoryRecordsFile::save(const QString& path, const Content& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(&file, content)) {
        // Cancelling drops the temporary file, so the existing file stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
