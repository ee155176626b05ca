#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qzd {

// The separate digital filter library whose 21 functions the driver re-exports: found by name
// beside the driver and then on the system's path, and used only when every function is there.
// Owned by the loaded driver library; loaded once and unloaded at the end.
class FilterLibrary
{
public:
    static constexpr const char* kFileName = "libKTVFLT.so";

    // The filter library's entry points; the meaning of their arguments is its own.
    struct Entries
    {
        int32_t (*AFCreate)();
        void (*AFDestroy)(int32_t);
        void (*AFSet)(int32_t, double);
        void (*AFSetEx)(int32_t, double, double);
        int32_t (*AFProcess)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*AFProcess32)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*BFCreate)();
        void (*BFDestroy)(int32_t);
        void (*BFSet)(int32_t, int32_t, int32_t, double, double, double);
        int32_t (*BFProcess)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*BFProcess32)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*HFCreate)();
        void (*HFDestroy)(int32_t);
        void (*HFSet)(int32_t, double, double, double);
        int32_t (*HFProcess)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*HFProcess32)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*WFCreate)();
        void (*WFDestroy)(int32_t);
        void (*WFSet)(int32_t, double, double, double);
        int32_t (*WFProcess)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*WFProcess32)(int32_t, int32_t, int32_t, int32_t);
    };

    FilterLibrary() = default;
    ~FilterLibrary();
    FilterLibrary(const FilterLibrary&) = delete;
    FilterLibrary& operator=(const FilterLibrary&) = delete;

    // Loads the first file that loads: kFileName in the given folder, then by name on the
    // system's path. True when all 21 functions were found.
    bool Load(const std::string& folder);
    // Null when the library is absent or lacks a function: the exports then do nothing.
    const Entries* Present() const { return m_present ? &m_entries : nullptr; }

private:
    void* m_handle = nullptr;
    bool m_present = false;
    Entries m_entries{};
};

} // namespace qzd
