// The filter exports: each forwards to the function of the same name in the filter library, and
// does nothing (the create functions answer -1) when that library is absent or incomplete.
#include "QZDKTV.h"

#include "FilterLibrary.h"
#include "LastResult.h"
#include "platform/LibraryLoader.h"

using qzd::FilterLibrary;

namespace {

// Owned from load to unload. Every forwarder reaches the entry points through Filters, never
// through this pointer directly.
FilterLibrary* g_filters = nullptr;

__attribute__((constructor)) void LoadFilterLibrary()
{
    g_filters = new FilterLibrary;
    // The address of this function finds the folder of the shared object that holds it, so the
    // copy beside the driver is tried first. Load's answer is not kept here, because Filters asks
    // Present on every call.
    g_filters->Load(qzd::LibraryLoader::FolderOf(reinterpret_cast<const void*>(&LoadFilterLibrary)));
}

__attribute__((destructor)) void UnloadFilterLibrary()
{
    delete g_filters;
    g_filters = nullptr;
}

// Null when either the object is gone or the library was incomplete, so each forwarder needs only
// this one check.
const FilterLibrary::Entries* Filters()
{
    return g_filters ? g_filters->Present() : nullptr;
}

template <typename Create>
int32_t ForwardCreate(Create create)
{
    // Set before anything else, so a call made without the library leaves -1 recorded, the same
    // value it returns.
    qzd::g_lastResult = -1;
    const FilterLibrary::Entries* filters = Filters();
    if (!filters)
        return -1;
    // The member pointer selects a function pointer inside Entries, and the trailing parentheses
    // call it. Because Present answered non-null, all 21 pointers are bound.
    const int32_t result = (filters->*create)();
    qzd::g_lastResult = result;
    return result;
}

template <typename Member, typename... Args>
void ForwardVoid(Member member, Args... args)
{
    // Without the library nothing runs. The void forwarders also leave g_lastResult as it was.
    if (const FilterLibrary::Entries* filters = Filters())
        (filters->*member)(args...);
}

// An absent library processes nothing; 0 stands for "no result".
template <typename Member>
int32_t ForwardProcess(Member member, int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Unlike the create forwarders, processing records nothing in g_lastResult.
    const FilterLibrary::Entries* filters = Filters();
    return filters ? (filters->*member)(a, b, c, d) : 0;
}

} // namespace

extern "C" {

int32_t __stdcall AFCreate(void) { return ForwardCreate(&FilterLibrary::Entries::AFCreate); }
int32_t __stdcall BFCreate(void) { return ForwardCreate(&FilterLibrary::Entries::BFCreate); }
int32_t __stdcall HFCreate(void) { return ForwardCreate(&FilterLibrary::Entries::HFCreate); }
int32_t __stdcall WFCreate(void) { return ForwardCreate(&FilterLibrary::Entries::WFCreate); }

void __stdcall AFDestroy(int32_t filter) { ForwardVoid(&FilterLibrary::Entries::AFDestroy, filter); }
void __stdcall BFDestroy(int32_t filter) { ForwardVoid(&FilterLibrary::Entries::BFDestroy, filter); }
void __stdcall HFDestroy(int32_t filter) { ForwardVoid(&FilterLibrary::Entries::HFDestroy, filter); }
void __stdcall WFDestroy(int32_t filter) { ForwardVoid(&FilterLibrary::Entries::WFDestroy, filter); }

void __stdcall AFSet(int32_t filter, double a)
{
    ForwardVoid(&FilterLibrary::Entries::AFSet, filter, a);
}

void __stdcall AFSetEx(int32_t filter, double a, double b)
{
    ForwardVoid(&FilterLibrary::Entries::AFSetEx, filter, a, b);
}

void __stdcall BFSet(int32_t filter, int32_t a, int32_t b, double c, double d, double e)
{
    ForwardVoid(&FilterLibrary::Entries::BFSet, filter, a, b, c, d, e);
}

void __stdcall HFSet(int32_t filter, double a, double b, double c)
{
    ForwardVoid(&FilterLibrary::Entries::HFSet, filter, a, b, c);
}

void __stdcall WFSet(int32_t filter, double a, double b, double c)
{
    ForwardVoid(&FilterLibrary::Entries::WFSet, filter, a, b, c);
}

// Each name serves both as the exported symbol and as the Entries member it forwards to, so the
// two must stay spelled alike.
#define QZD_FORWARD_PROCESS(name)                                                         \
    int32_t __stdcall name(int32_t a, int32_t b, int32_t c, int32_t d)                    \
    {                                                                                     \
        return ForwardProcess(&FilterLibrary::Entries::name, a, b, c, d);                 \
    }
// Eight exports with the same four-int32_t signature come from the macro.
QZD_FORWARD_PROCESS(AFProcess)
QZD_FORWARD_PROCESS(AFProcess32)
QZD_FORWARD_PROCESS(BFProcess)
QZD_FORWARD_PROCESS(BFProcess32)
QZD_FORWARD_PROCESS(HFProcess)
QZD_FORWARD_PROCESS(HFProcess32)
QZD_FORWARD_PROCESS(WFProcess)
QZD_FORWARD_PROCESS(WFProcess32)
#undef QZD_FORWARD_PROCESS

} // extern "C"
