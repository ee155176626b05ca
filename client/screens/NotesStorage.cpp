/*
 * Keeps one user's notes as a list of strings, loaded from and saved to an XML file in the working
 * directory's Notes folder. load binds the storage to a user and reads that user's file; the edit
 * methods change only the list. save writes every non-empty note back through QSaveFile. A parse
 * error marks the file damaged, so the next save first copies the original aside before replacing
 * it.
 */
#include "client/screens/NotesStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString NoteElement = QStringLiteral("note");
const QString TextAttribute = QStringLiteral("text");
const QString DamagedSuffix = QStringLiteral(".damaged");

} // namespace

void NotesStorage::load(qint64 userId)
{
    // Once a nonzero user id is held, later loads are ignored, so notes of two users are not
    // mixed.
    if (m_UserId != 0)
        return;
    m_UserId = userId;
    read(filePath());
}

bool NotesStorage::save()
{
    if (m_UserId == 0)
        return false;

    // The result says only that a user is held: the window closing has no one to tell of a
    // failed write.
    const QString path = filePath();
    // A folder that cannot be made skips the save but still reports true.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return true;

    // The new file is written from what was read before the error; the rest of the damaged
    // file survives only in this copy, so without it the original stays as it is.
    if (m_FileDamaged) {
        if (!keepDamagedFile(path))
            return true;
        m_FileDamaged = false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return true;

    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0"));
    for (const QString& note : qAsConst(m_Notes)) {
        if (note.isEmpty())
            continue;
        xml.writeStartElement(NoteElement);
        xml.writeAttribute(TextAttribute, note);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // A failed write leaves the previous file in place.
    if (!xml.hasError())
        file.commit();
    return true;
}

void NotesStorage::remove(const QString& text)
{
    // Only the first equal note is removed.
    m_Notes.removeOne(text);
}

bool NotesStorage::contains(const QString& text) const
{
    return m_Notes.contains(text);
}

QString NotesStorage::at(int index) const
{
    // An index out of range gives an empty string.
    return m_Notes.value(index);
}

void NotesStorage::replace(const QString& oldText, const QString& newText)
{
    // Only the first equal note is replaced; when oldText is not found, newText is added at the
    // end.
    const int index = m_Notes.indexOf(oldText);
    if (index >= 0)
        m_Notes[index] = newText;
    else
        m_Notes.append(newText);
}

QString NotesStorage::filePath() const
{
    return QDir::currentPath() + QStringLiteral("/Notes/User_") + QString::number(m_UserId)
           + QStringLiteral(".xml");
}

void NotesStorage::read(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        read(&file);
}

void NotesStorage::read(QIODevice* device)
{
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        // A note element at any depth counts; every other token is skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != NoteElement)
            continue;
        const QString text = xml.attributes().value(TextAttribute).toString();
        if (!text.isEmpty())
            m_Notes.append(text);
    }
    // Notes read before the error are kept.
    if (xml.hasError())
        m_FileDamaged = true;
}

bool NotesStorage::keepDamagedFile(const QString& path) const
{
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return !original.exists();
    const QByteArray bytes = original.readAll();
    if (original.error() != QFileDevice::NoError)
        return false;

    QSaveFile copy(path + DamagedSuffix);
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    // A short write drops the copy, so no partial copy replaces an earlier one.
    if (copy.write(bytes) != bytes.size()) {
        copy.cancelWriting();
        return false;
    }
    return copy.commit();
}
