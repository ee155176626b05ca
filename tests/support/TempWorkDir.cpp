/*
 * Makes a temporary folder the process's working directory while the object lives and restores the
 * previous one on destruction; read and write resolve names inside that folder.
 */
#include "TempWorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempWorkDir::TempWorkDir()
    : m_PreviousDir(QDir::currentPath())
{
    if (m_Dir.isValid())
        QDir::setCurrent(m_Dir.path());
}

TempWorkDir::~TempWorkDir()
{
    QDir::setCurrent(m_PreviousDir);
}

QByteArray TempWorkDir::read(const QString& name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TempWorkDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString full = filePath(name);
    // Parent folders of a nested name are made first; success needs every byte written.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
