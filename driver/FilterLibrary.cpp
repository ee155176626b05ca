/*
 * Opens the filter library and binds each of its 21 entry points into Entries, keeping the
 * pointers only when every one resolved. Load acts once: later calls answer the first outcome, and
 * the destructor closes the handle only for a complete library.
 */
#include "FilterLibrary.h"

#include "platform/LibraryLoader.h"

namespace qzd {

namespace {

// Casts the looked-up symbol to the member's function pointer type and stores it. True when the
// symbol was found.
template <typename Function>
bool Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(LibraryLoader::Symbol(library, name));
    return function != nullptr;
}

} // namespace

FilterLibrary::~FilterLibrary()
{
    // A library that lacked a function stays loaded, as it was found.
    if (m_present)
        LibraryLoader::Close(m_handle);
}

bool FilterLibrary::Load(const std::string& folder)
{
    // Once a handle is held, further calls neither reopen nor rebind. They only repeat the first
    // answer.
    if (m_handle)
        return m_present;
    // An empty folder skips the folder attempt and goes straight to the search by name.
    if (!folder.empty())
        m_handle = LibraryLoader::Open(folder + "/" + kFileName);
    if (!m_handle)
        m_handle = LibraryLoader::Open(kFileName);
    if (!m_handle)
        return false;
    Entries& e = m_entries;
    void* const l = m_handle;
    // Every name is looked up, so that a missing one is not hidden behind an earlier one.
    const bool bound[] = {
        Bind(l, "AFCreate", e.AFCreate), Bind(l, "AFDestroy", e.AFDestroy), Bind(l, "AFSet", e.AFSet),
        Bind(l, "AFSetEx", e.AFSetEx), Bind(l, "AFProcess", e.AFProcess), Bind(l, "AFProcess32", e.AFProcess32),
        Bind(l, "BFCreate", e.BFCreate), Bind(l, "BFDestroy", e.BFDestroy), Bind(l, "BFSet", e.BFSet),
        Bind(l, "BFProcess", e.BFProcess), Bind(l, "BFProcess32", e.BFProcess32),
        Bind(l, "HFCreate", e.HFCreate), Bind(l, "HFDestroy", e.HFDestroy), Bind(l, "HFSet", e.HFSet),
        Bind(l, "HFProcess", e.HFProcess), Bind(l, "HFProcess32", e.HFProcess32),
        Bind(l, "WFCreate", e.WFCreate), Bind(l, "WFDestroy", e.WFDestroy), Bind(l, "WFSet", e.WFSet),
        Bind(l, "WFProcess", e.WFProcess), Bind(l, "WFProcess32", e.WFProcess32)};
    m_present = true;
    for (const bool found : bound)
        m_present = m_present && found;
    // An incomplete library has every pointer cleared, including the ones that were found, so none
    // of them can be reached.
    if (!m_present)
        m_entries = Entries{};
    return m_present;
}

} // namespace qzd
