/* A stand-in for the filter library the driver forwards to: every function writes its name and
 * arguments as its last call, the create functions answer 101 to 104 and the process functions
 * the sum of their arguments. Built once complete and once without WFProcess32. */
#include <stdint.h>
#include <stdio.h>

/* Default visibility keeps these names in the dynamic symbol table, so dlsym can find them even
   when the build hides symbols by default. */
#define FAKE_EXPORT __attribute__((visibility("default")))

/* Each call overwrites this buffer with its record. snprintf truncates anything longer than 127
   characters. */
static char lastCall[128];
/* Counts every call to any filter function, so a caller can tell whether a call reached this
   library at all. */
static int calls;

/* Returns the static buffer itself, so the text changes at the next filter call. */
FAKE_EXPORT const char* FakeFilterLastCall(void) { return lastCall; }
FAKE_EXPORT int FakeFilterCalls(void) { return calls; }

/* #name turns the function's own name into the recorded text, so each generated function records
   only its name. */
#define CREATE(name, result)                                                            \
    FAKE_EXPORT int32_t name(void)                                                      \
    {                                                                                   \
        ++calls;                                                                        \
        snprintf(lastCall, sizeof lastCall, "%s", #name);                               \
        return result;                                                                  \
    }
#define DESTROY(name)                                                                   \
    FAKE_EXPORT void name(int32_t filter)                                               \
    {                                                                                   \
        ++calls;                                                                        \
        snprintf(lastCall, sizeof lastCall, "%s %d", #name, filter);                    \
    }
/* The doubles are printed with %g. For example, HFSet(7, 0.25, 2, 50) records "HFSet 7 0.25 2 50". */
#define SET3(name)                                                                      \
    FAKE_EXPORT void name(int32_t filter, double a, double b, double c)                 \
    {                                                                                   \
        ++calls;                                                                        \
        snprintf(lastCall, sizeof lastCall, "%s %d %g %g %g", #name, filter, a, b, c);  \
    }
/* The return value is the sum of all four arguments. For example, AFProcess(1, 2, 3, 4) returns 10
   and WFProcess32(5, 6, 7, 8) returns 26. */
#define PROCESS(name)                                                                   \
    FAKE_EXPORT int32_t name(int32_t filter, int32_t a, int32_t b, int32_t c)           \
    {                                                                                   \
        ++calls;                                                                        \
        snprintf(lastCall, sizeof lastCall, "%s %d %d %d %d", #name, filter, a, b, c);  \
        return filter + a + b + c;                                                      \
    }

/* Each create function answers a fixed id: 101 for AF, 102 for BF, 103 for HF, 104 for WF. */
CREATE(AFCreate, 101)
CREATE(BFCreate, 102)
CREATE(HFCreate, 103)
CREATE(WFCreate, 104)
DESTROY(AFDestroy)
DESTROY(BFDestroy)
DESTROY(HFDestroy)
DESTROY(WFDestroy)
SET3(HFSet)
SET3(WFSet)
PROCESS(AFProcess)
PROCESS(AFProcess32)
PROCESS(BFProcess)
PROCESS(BFProcess32)
PROCESS(HFProcess)
PROCESS(HFProcess32)
PROCESS(WFProcess)
#ifndef FAKE_FILTER_INCOMPLETE
PROCESS(WFProcess32)
#endif

FAKE_EXPORT void AFSet(int32_t filter, double a)
{
    ++calls;
    snprintf(lastCall, sizeof lastCall, "AFSet %d %g", filter, a);
}

/* Same record as AFSet, with a second double. */
FAKE_EXPORT void AFSetEx(int32_t filter, double a, double b)
{
    ++calls;
    snprintf(lastCall, sizeof lastCall, "AFSetEx %d %g %g", filter, a, b);
}

/* The two middle arguments are integers and are printed with %d; only the last three are doubles. */
FAKE_EXPORT void BFSet(int32_t filter, int32_t a, int32_t b, double c, double d, double e)
{
    ++calls;
    snprintf(lastCall, sizeof lastCall, "BFSet %d %d %d %g %g %g", filter, a, b, c, d, e);
}
