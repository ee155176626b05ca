#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// The respondent's notes in memory and their XML file "Notes/User_<id>.xml" in the working
// directory. The chat client's main window holds one, loads it once and saves it on closing.
class NotesStorage
{
public:
    // Only while no user id is held (0); the id is kept even when the file cannot be read.
    void load(qint64 userId);
    // Replaces the user's notes file; false, writing nothing, while no user id is held.
    bool save();

    void remove(const QString& text);
    bool contains(const QString& text) const;
    // The empty text for an index outside the list (-1 is "no selection").
    QString at(int index) const;
    // Edits the first equal note in place; a note not yet held is appended.
    void replace(const QString& oldText, const QString& newText);
    // The notes of a file already opened, appended to those held.
    void read(QIODevice* device);
    QStringList notes() const { return m_Notes; }
    qint64 userId() const { return m_UserId; }

private:
    QString filePath() const;
    void read(const QString& path);
    bool keepDamagedFile(const QString& path) const;

    qint64 m_UserId = 0;
    QStringList m_Notes;
    // Reading stopped at an XML error: the file still holds text that the list lacks.
    bool m_FileDamaged = false;
};
