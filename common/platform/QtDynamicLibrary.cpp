#include "common/platform/QtDynamicLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool QtDynamicLibrary::Load(const QString& name)
{
    if (m_Library.isLoaded())
        return false;
    const QString platformName = PlatformName(name);
    // A bare name is looked up beside the program first, as Windows does for a DLL: the build
    // puts the driver there, and the system's search path does not include that folder.
    if (QCoreApplication::instance() && !platformName.contains(QLatin1Char('/'))) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        const QFileInfo beside(programDir.filePath(QStringLiteral("lib%1.so").arg(platformName)));
        if (beside.isFile()) {
            m_Library.setFileName(beside.absoluteFilePath());
            if (m_Library.load())
                return true;
        }
    }
    m_Library.setFileName(platformName);
    return m_Library.load();
}

bool QtDynamicLibrary::IsLoaded() const
{
    return m_Library.isLoaded();
}

void* QtDynamicLibrary::Resolve(const char* symbol)
{
    if (!symbol || !m_Library.isLoaded())
        return nullptr;
    return reinterpret_cast<void*>(m_Library.resolve(symbol));
}

QString QtDynamicLibrary::ErrorString() const
{
    return m_Library.errorString();
}

QString QtDynamicLibrary::PlatformName(const QString& name)
{
    static const QString windowsSuffix = QStringLiteral(".dll");
    if (name.endsWith(windowsSuffix, Qt::CaseInsensitive))
        return name.left(name.size() - windowsSuffix.size());
    return name;
}
