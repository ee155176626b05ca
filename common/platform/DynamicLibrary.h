#pragma once

#include <QString>

#include <functional>
#include <memory>

// A shared library bound by name and its functions looked up by name. Device classes that
// drive a vendor library hold one; tests hand them a fake through SetFactory.
class DynamicLibrary
{
public:
    using Factory = std::function<std::unique_ptr<DynamicLibrary>()>;

    virtual ~DynamicLibrary() = default;

    // The name as the vendor ships it ("QZDKTV.dll"); the Windows suffix is dropped so the
    // platform's own file name (libQZDKTV.so) is found.
    virtual bool Load(const QString& name) = 0;
    virtual bool IsLoaded() const = 0;
    // Null when the library is not loaded or has no such function.
    virtual void* Resolve(const char* symbol) = 0;
    virtual QString ErrorString() const = 0;

    // A new, unloaded library of the current factory (the QLibrary one unless replaced).
    static std::unique_ptr<DynamicLibrary> Create();
    // Replaces the factory for the whole process; an empty one restores the QLibrary one.
    static void SetFactory(Factory factory);

    // Resolves into a typed function pointer, e.g. Resolve<int (*)(int)>(lib, "QZDGetId").
    template <typename Function>
    static Function Resolve(DynamicLibrary& library, const char* symbol)
    {
        return reinterpret_cast<Function>(library.Resolve(symbol));
    }
};
