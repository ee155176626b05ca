#pragma once

#include "common/platform/DynamicLibrary.h"

#include <QLibrary>

// The DynamicLibrary of this platform, over QLibrary. Never unloads: the programs keep a
// driver library bound until they exit.
class QtDynamicLibrary : public DynamicLibrary
{
public:
    bool Load(const QString& name) override;
    bool IsLoaded() const override;
    void* Resolve(const char* symbol) override;
    QString ErrorString() const override;

    // "QZDKTV.dll" -> "QZDKTV"; other names unchanged.
    static QString PlatformName(const QString& name);

private:
    QLibrary m_Library;
};
