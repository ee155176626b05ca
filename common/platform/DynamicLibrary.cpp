/*
 * Holds a process-wide factory behind a mutex; Create copies it under the lock and calls it
 * unlocked.
 */
#include "common/platform/DynamicLibrary.h"

#include "common/platform/QtDynamicLibrary.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& factoryMutex()
{
    static QMutex mutex;
    return mutex;
}

DynamicLibrary::Factory& currentFactory()
{
    static DynamicLibrary::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Create()
{
    Factory factory;
    {
        QMutexLocker lock(&factoryMutex());
        factory = currentFactory();
    }
    if (factory) {
        // A factory returning null still yields the QtDynamicLibrary default rather than nothing.
        if (auto library = factory())
            return library;
    }
    return std::make_unique<QtDynamicLibrary>();
}

void DynamicLibrary::SetFactory(Factory factory)
{
    QMutexLocker lock(&factoryMutex());
    currentFactory() = std::move(factory);
}
