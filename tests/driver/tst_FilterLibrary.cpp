/*
 * Checks that FilterLibrary hands out its entry table only when the library in a folder exports
 * every function it needs. A complete fake library is loaded, and each call is checked against the
 * fake's own record of its last call. A library lacking a function, a missing folder and an empty
 * path all leave Present() null.
 */
#include "DriverTest.h"
#include "FilterLibrary.h"
#include "platform/LibraryLoader.h"

#include <string>

using qzd::FilterLibrary;

namespace {

using LastCallFn = const char* (*)();

// Each fake library sits in its own subfolder of FAKE_FILTER_FOLDER, so Folder("complete") names
// FAKE_FILTER_FOLDER + "/complete".
std::string Folder(const char* kind)
{
    return std::string(FAKE_FILTER_FOLDER) + "/" + kind;
}

} // namespace

DRIVER_TEST(completeLibraryIsUsedAndReached)
{
    FilterLibrary filters;
    CHECK(filters.Load(Folder("complete")));
    const FilterLibrary::Entries* e = filters.Present();
    CHECK(e != nullptr);
    // The same file, already loaded: its record of the last call.
    void* fake = qzd::LibraryLoader::Open(Folder("complete") + "/" + FilterLibrary::kFileName);
    CHECK(fake != nullptr);
    const auto lastCall = reinterpret_cast<LastCallFn>(qzd::LibraryLoader::Symbol(fake, "FakeFilterLastCall"));
    CHECK(lastCall != nullptr);

    // The fake returns a distinct fixed value from each create call, so these results show which
    // exported function each entry reached.
    CHECK_EQ(e->AFCreate(), 101);
    CHECK_EQ(e->WFCreate(), 104);
    e->BFSet(3, 4, 5, 0.5, 1.5, 2.5);
    CHECK_EQ(std::string(lastCall()), std::string("BFSet 3 4 5 0.5 1.5 2.5"));
    CHECK_EQ(e->HFProcess32(1, 2, 3, 4), 10);
    CHECK_EQ(std::string(lastCall()), std::string("HFProcess32 1 2 3 4"));
    e->WFDestroy(9);
    CHECK_EQ(std::string(lastCall()), std::string("WFDestroy 9"));
    qzd::LibraryLoader::Close(fake);
}

DRIVER_TEST(libraryLackingAFunctionIsAbsent)
{
    FilterLibrary filters;
    CHECK(!filters.Load(Folder("incomplete")));
    CHECK(filters.Present() == nullptr);
}

DRIVER_TEST(noLibraryIsAbsent)
{
    FilterLibrary filters;
    CHECK(!filters.Load(Folder("nowhere")));
    CHECK(filters.Present() == nullptr);
    CHECK(!filters.Load(""));
}
