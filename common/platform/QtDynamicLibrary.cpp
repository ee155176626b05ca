#include "common/platform/QtDynamicLibrary.h"

bool QtDynamicLibrary::Load(const QString& name)
{
    if (m_Library.isLoaded())
        return false;
    m_Library.setFileName(PlatformName(name));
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
