#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that is the working directory for the life of the object, since the
// programs keep their files (config.cfg, 1.bin, logs, Saved) in the working directory.
class TempWorkDir
{
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    bool isValid() const { return m_Dir.isValid(); }
    QString path() const { return m_Dir.path(); }
    QString filePath(const QString& name) const { return m_Dir.filePath(name); }

    QByteArray read(const QString& name) const;
    bool write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_Dir;
    QString m_PreviousDir;
};
