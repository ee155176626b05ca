/* Loads the built driver library as a plain C program would, binds its names and checks the
 * device list: "empty" without simulated amplifiers, "simulated" with two amplifiers and one
 * foreign device attached by the environment, "shared" with one amplifier that a second process
 * (this program as "holder", driven through a pipe) holds open; "filters" and "incomplete_filters"
 * with a stand-in filter library beside it, complete or lacking a function. */
#include "QZDKTV.h"

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int failures = 0;

#define EXPECT(condition)                                                      \
    do {                                                                       \
        if (!(condition)) {                                                    \
            fprintf(stderr, "FAIL line %d: %s\n", __LINE__, #condition);       \
            ++failures;                                                        \
        }                                                                      \
    } while (0)

static const char* const kNames[] = {
    "QZDGetCount", "QZDGetId", "QZDOpen", "QZDClose", "QZDReset", "QZDStart", "QZDStop",
    "QZDPowerSupply", "QZDGetData", "QZDGetInformation", "QZDGetProperty", "QZDStartImpedance",
    "QZDStopImpedance", "QZDGetImpedance", "QZDStartTest", "QZDStopTest", "QZDSetOut",
    "QZDSetDisplayMode", "QZDSetBitmap", "QZDSaveBitmap", "QZDSetContrast", "QZDGetContrast",
    "QZDGetUserData", "QZDSetUserData", "QZDSetBootloader", "QZDGetBootloader",
    "QZDSetProductionData", "QZDGetProductionData", "QZDSetCalibrationData",
    "QZDGetCalibrationData", "QZDCalibrationDataEnable", "QZDGetDataState", "QZDGetDataMode",
    "QZDSetDataMode", "QZDGetChannelName", "QZDGetModel", "QZDGetPossibility",
    "QZDGetNumberSets", "QZDGetNumberProp", "QZDGetFiltersSets", "QZDGetFiltersProp",
    "QZDGetChannelProp",
    "GetQZuCount", "GetQZuID", "QZuOpen", "QZuClose", "QZuStart", "QZuStop", "QZuRead", "QZuReset",
    "QZuWriteUserEEPROM", "QZuReadUserEEPROM", "QZuInfo", "QZuMeasureImpedanceStart",
    "QZuMeasureImpedanceStop", "QZuMeasureImpedanceRead", "QZuLCD", "QZuGetSampling",
    "QZuSetSampling", "QZuGetSync", "QZuSetSync", "QZuInternalInfo", "QZuPullUp",
    "QZuReadSystemEEPROM", "QZuWriteSystemEEPROM", "QZuDebugMode", "QZuDebugState",
    "QZuGetAnalogConfig", "QZuSetAnalogConfig", "QZuGetCalibrateFlag", "QZuSetCalibrateFlag",
    "QZuGetImpedanceRef", "QZuSetImpedanceRef", "QZuGetUartBound", "QZuSetUartBound",
    "QZuMasterClockConfig", "QZuUartRead",
    "AFCreate", "AFDestroy", "AFSet", "AFSetEx", "AFProcess", "AFProcess32", "BFCreate",
    "BFDestroy", "BFSet", "BFProcess", "BFProcess32", "HFCreate", "HFDestroy", "HFSet",
    "HFProcess", "HFProcess32", "WFCreate", "WFDestroy", "WFSet", "WFProcess", "WFProcess32"};

static int Listed(const char* name)
{
    size_t i;
    for (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
        if (strcmp(kNames[i], name) == 0)
            return 1;
    return 0;
}

/* Every name the file defines in its dynamic symbol table is one of the interfaces' names. */
static void ExpectOnlyListedExports(const char* path)
{
    FILE* file = fopen(path, "rb");
    long size;
    unsigned char* image;
    const Elf64_Ehdr* header;
    const Elf64_Shdr* sections;
    int i, checked = 0;
    EXPECT(file != NULL);
    if (!file)
        return;
    fseek(file, 0, SEEK_END);
    size = ftell(file);
    fseek(file, 0, SEEK_SET);
    image = malloc((size_t)size);
    EXPECT(image && fread(image, 1, (size_t)size, file) == (size_t)size);
    fclose(file);
    header = (const Elf64_Ehdr*)image;
    EXPECT(header->e_ident[EI_CLASS] == ELFCLASS64);
    sections = (const Elf64_Shdr*)(image + header->e_shoff);
    for (i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr* names;
        size_t count, k;
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        names = &sections[sections[i].sh_link];
        count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (k = 1; k < count; ++k) {
            const Elf64_Sym* symbol = (const Elf64_Sym*)(image + sections[i].sh_offset) + k;
            const char* name = (const char*)image + names->sh_offset + symbol->st_name;
            int binding = ELF64_ST_BIND(symbol->st_info);
            if (symbol->st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
                continue;
            ++checked;
            if (!Listed(name)) {
                fprintf(stderr, "unexpected export %s\n", name);
                ++failures;
            }
        }
    }
    EXPECT(checked == (int)(sizeof kNames / sizeof kNames[0]));
    free(image);
}

static void* Bind(const char* name);

typedef int32_t (*CreateFn)(void);
typedef void (*DestroyFn)(int32_t);
typedef void (*SetFn)(int32_t, double, double, double);
typedef int32_t (*ProcessFn)(int32_t, int32_t, int32_t, int32_t);
typedef const char* (*LastCallFn)(void);

/* With the complete stand-in every call reaches it; otherwise the exports do nothing. */
static void CheckFilters(const char* libraryPath, int complete)
{
    static const char* const kCreates[] = {"AFCreate", "BFCreate", "HFCreate", "WFCreate"};
    char fakePath[4096];
    const char* slash = strrchr(libraryPath, '/');
    void* fake;
    LastCallFn lastCall = NULL;
    int i;
    snprintf(fakePath, sizeof fakePath, "%.*s/libKTVFLT.so", slash ? (int)(slash - libraryPath) : 1,
             slash ? libraryPath : ".");
    fake = dlopen(fakePath, RTLD_NOW | RTLD_NOLOAD);
    if (complete) {
        EXPECT(fake != NULL); /* the driver loaded it */
        lastCall = fake ? (LastCallFn)dlsym(fake, "FakeFilterLastCall") : NULL;
        EXPECT(lastCall != NULL);
        if (!lastCall)
            return;
    }
    for (i = 0; i < 4; ++i)
        EXPECT(((CreateFn)Bind(kCreates[i]))() == (complete ? 101 + i : -1));
    ((SetFn)Bind("HFSet"))(7, 0.25, 2, 50);
    if (complete)
        EXPECT(strcmp(lastCall(), "HFSet 7 0.25 2 50") == 0);
    EXPECT(((ProcessFn)Bind("AFProcess"))(1, 2, 3, 4) == (complete ? 10 : 0));
    EXPECT(((ProcessFn)Bind("WFProcess32"))(5, 6, 7, 8) == (complete ? 26 : 0));
    if (complete)
        EXPECT(strcmp(lastCall(), "WFProcess32 5 6 7 8") == 0);
    ((DestroyFn)Bind("BFDestroy"))(3);
    if (complete)
        EXPECT(strcmp(lastCall(), "BFDestroy 3") == 0);
    if (fake)
        dlclose(fake);
}

typedef int (*GetCountFn)(void);
typedef int (*GetIdFn)(int);
typedef int (*Id1Fn)(int);
typedef int (*Id2Fn)(int, int);
typedef int (*IdPtrFn)(int, void*);
typedef int (*IdPtrIntFn)(int, void*, int);
typedef int (*IdPtrIntPtrFn)(int, void*, int, int*);
typedef int (*IdIntPtrFn)(int, int, void*);
typedef int (*IdIntIntPtrFn)(int, int, int, void*);

static void* library;

static void* Bind(const char* name)
{
    void* symbol = dlsym(library, name);
    if (!symbol)
        fprintf(stderr, "missing export %s\n", name);
    return symbol;
}

static long ThreadCount(void)
{
    long count = 0;
    DIR* tasks = opendir("/proc/self/task");
    struct dirent* entry;
    if (!tasks)
        return -1;
    while ((entry = readdir(tasks)) != NULL) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count;
}

static void* Idle(void* unused)
{
    return unused;
}

static double Seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void SleepMs(long ms)
{
    struct timespec pause = {0, ms * 1000000L};
    nanosleep(&pause, NULL);
}

/* Every export that takes an id answers -1 for an id that names no amplifier. */
static void ExpectUnlisted(int id)
{
    char buffer[1024];
    int length = 0;
    EXPECT(((Id1Fn)Bind("QZDOpen"))(id) == -1);
    EXPECT(((Id1Fn)Bind("QZDClose"))(id) == -1);
    EXPECT(((Id1Fn)Bind("QZDReset"))(id) == -1);
    EXPECT(((Id1Fn)Bind("QZDStart"))(id) == -1);
    EXPECT(((Id1Fn)Bind("QZDStop"))(id) == -1);
    EXPECT(((Id2Fn)Bind("QZDPowerSupply"))(id, 1) == -1);
    EXPECT(((IdPtrIntFn)Bind("QZDGetData"))(id, buffer, sizeof buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetInformation"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetProperty"))(id, buffer) == -1);
    EXPECT(((Id1Fn)Bind("QZDStartImpedance"))(id) == -1);
    EXPECT(((Id1Fn)Bind("QZDStopImpedance"))(id) == -1);
    EXPECT(((IdPtrIntFn)Bind("QZDGetImpedance"))(id, buffer, 192) == -1);
    EXPECT(((Id2Fn)Bind("QZDStartTest"))(id, 0) == -1);
    EXPECT(((Id1Fn)Bind("QZDStopTest"))(id) == -1);
    EXPECT(((Id2Fn)Bind("QZDSetOut"))(id, 1) == -1);
    EXPECT(((Id2Fn)Bind("QZDSetDisplayMode"))(id, 1) == -1);
    EXPECT(((IdPtrFn)Bind("QZDSetBitmap"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDSaveBitmap"))(id, buffer) == -1);
    EXPECT(((Id2Fn)Bind("QZDSetContrast"))(id, 10) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetContrast"))(id, buffer) == -1);
    EXPECT(((IdPtrIntPtrFn)Bind("QZDGetUserData"))(id, buffer, 16, &length) == -1);
    EXPECT(((IdPtrIntPtrFn)Bind("QZDSetUserData"))(id, buffer, 16, &length) == -1);
    EXPECT(((IdPtrIntFn)Bind("QZDSetBootloader"))(id, buffer, 16) == -1);
    EXPECT(((IdPtrIntFn)Bind("QZDGetBootloader"))(id, buffer, 16) == -1);
    EXPECT(((IdPtrFn)Bind("QZDSetProductionData"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetProductionData"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDSetCalibrationData"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetCalibrationData"))(id, buffer) == -1);
    EXPECT(((Id2Fn)Bind("QZDCalibrationDataEnable"))(id, 1) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetDataState"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetDataMode"))(id, buffer) == -1);
    EXPECT(((IdIntPtrFn)Bind("QZDSetDataMode"))(id, 0, buffer) == -1);
    EXPECT(((IdIntPtrFn)Bind("QZDGetChannelName"))(id, 0, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetModel"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetPossibility"))(id, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZDGetNumberSets"))(id, buffer) == -1);
    EXPECT(((IdIntPtrFn)Bind("QZDGetNumberProp"))(id, 0, buffer) == -1);
    EXPECT(((IdIntIntPtrFn)Bind("QZDGetFiltersSets"))(id, 0, 0, buffer) == -1);
    EXPECT(((IdIntPtrFn)Bind("QZDGetFiltersProp"))(id, 0, buffer) == -1);
    EXPECT(((IdIntIntPtrFn)Bind("QZDGetChannelProp"))(id, 0, 0, buffer) == -1);
}

/* Waits up to five seconds for the scan to list `count` amplifiers. */
static int WaitForCount(GetCountFn getCount, int count)
{
    double deadline = Seconds() + 5.0;
    while (getCount() < count && Seconds() < deadline)
        SleepMs(5);
    return getCount() == count;
}

/* The second process: opens the one amplifier and answers the lines of its standard input,
 * "close" (close it), "open" (open it again) and "exit" (end without closing), with a line each. */
static int Holder(void)
{
    char line[32];
    int id;
    if (!WaitForCount((GetCountFn)Bind("QZDGetCount"), 1))
        return 1;
    id = ((GetIdFn)Bind("QZDGetId"))(0);
    printf("%s\n", ((Id1Fn)Bind("QZDOpen"))(id) == 0 ? "opened" : "failed");
    fflush(stdout);
    while (fgets(line, sizeof line, stdin)) {
        if (strncmp(line, "close", 5) == 0)
            printf("%s\n", ((Id1Fn)Bind("QZDClose"))(id) == 0 ? "closed" : "failed");
        else if (strncmp(line, "open", 4) == 0)
            printf("%s\n", ((Id1Fn)Bind("QZDOpen"))(id) == 0 ? "opened" : "failed");
        else
            _exit(0); /* the amplifier still open: the system frees it with the process */
        fflush(stdout);
    }
    return 0;
}

static FILE* toHolder;
static FILE* fromHolder;
static pid_t holder;

static int StartHolder(const char* program, const char* libraryPath)
{
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0)
        return 0;
    holder = fork();
    if (holder < 0)
        return 0;
    if (holder == 0) {
        dup2(down[0], 0);
        dup2(up[1], 1);
        close(down[0]);
        close(down[1]);
        close(up[0]);
        close(up[1]);
        execl(program, program, libraryPath, "holder", (char*)NULL);
        _exit(127);
    }
    close(down[0]);
    close(up[1]);
    toHolder = fdopen(down[1], "w");
    fromHolder = fdopen(up[0], "r");
    return toHolder && fromHolder;
}

/* Sends a line to the holder (unless null) and returns whether its answer is `expected`. */
static int AskHolder(const char* line, const char* expected)
{
    char answer[32];
    if (line) {
        fprintf(toHolder, "%s\n", line);
        fflush(toHolder);
    }
    if (!fgets(answer, sizeof answer, fromHolder))
        return 0;
    answer[strcspn(answer, "\n")] = 0;
    return strcmp(answer, expected) == 0;
}

static void Shared(void)
{
    Id1Fn open = (Id1Fn)Bind("QZDOpen");
    Id1Fn closeDevice = (Id1Fn)Bind("QZDClose");
    int id, status = 0;
    double start, took;
    EXPECT(WaitForCount((GetCountFn)Bind("QZDGetCount"), 1));
    id = ((GetIdFn)Bind("QZDGetId"))(0);
    /* Held by the other process: about ten attempts over half a second, then -2. */
    start = Seconds();
    EXPECT(open(id) == -2);
    took = Seconds() - start;
    EXPECT(took >= 0.5);
    EXPECT(took < 5.0);
    /* An id that names no amplifier is answered at once. */
    start = Seconds();
    EXPECT(open(id + 1) == -1);
    EXPECT(Seconds() - start < 0.05);
    /* Closed there, it opens here at the next call; closed here, it opens there. */
    EXPECT(AskHolder("close", "closed"));
    EXPECT(open(id) == 0);
    EXPECT(AskHolder("open", "failed"));
    EXPECT(closeDevice(id) == 0);
    EXPECT(AskHolder("open", "opened"));
    EXPECT(open(id) == -2);
    /* A holder that ends without closing frees the amplifier with its end. */
    fprintf(toHolder, "exit\n");
    fflush(toHolder);
    EXPECT(waitpid(holder, &status, 0) == holder);
    EXPECT(open(id) == 0);
    EXPECT(closeDevice(id) == 0);
    fclose(toHolder);
    fclose(fromHolder);
}

typedef int (*ReadFn)(int, void*, int, int*);
typedef int (*SyncFn)(int, int*, int*);

/* The older interface: an unlisted id, the fixed answers and the refused null pointers. */
static void CheckOlderInterface(int listedId, int unlistedId)
{
    char buffer[1640];
    int bytes = 12345, a = 7, b = 7;
    EXPECT(((Id1Fn)Bind("QZuOpen"))(unlistedId) == -1);
    EXPECT(((Id1Fn)Bind("QZuStart"))(unlistedId) == -1);
    EXPECT(((ReadFn)Bind("QZuRead"))(unlistedId, buffer, sizeof buffer, &bytes) == 0);
    EXPECT(bytes == -1);
    EXPECT(((ReadFn)Bind("QZuRead"))(unlistedId, buffer, sizeof buffer, NULL) == 0);
    EXPECT(((IdPtrFn)Bind("QZuInfo"))(unlistedId, buffer) == -1);
    EXPECT(((IdPtrFn)Bind("QZuLCD"))(unlistedId, "text") == -1);
    EXPECT(((Id2Fn)Bind("QZuSetSampling"))(unlistedId, 500) == -1);
    EXPECT(((Id1Fn)Bind("QZuReset"))(unlistedId) == 0);
    EXPECT(((SyncFn)Bind("QZuGetSync"))(unlistedId, &a, &b) == 0);
    EXPECT(a == 0 && b == 0);
    EXPECT(((IdPtrIntFn)Bind("QZuPullUp"))(unlistedId, buffer, 4) == -1);
    EXPECT(((IdPtrFn)Bind("QZuDebugMode"))(unlistedId, buffer) == -1);
    EXPECT(((IdPtrIntPtrFn)Bind("QZuUartRead"))(unlistedId, buffer, 4, &bytes) == -1);
    if (listedId) {
        EXPECT(((Id1Fn)Bind("QZuReset"))(listedId) == 0);
        EXPECT(((IdPtrFn)Bind("QZuInfo"))(listedId, NULL) == -3);
        EXPECT(((Id2Fn)Bind("QZuSetSampling"))(listedId, 2000) == -3);
        EXPECT(((IdPtrFn)Bind("QZuGetSampling"))(listedId, &a) == 0);
        EXPECT(a == 500);
    }
}

/* The programs' order: set the data mode, start, drain every 10 ms, stop. Records have the size
 * of the data mode and model, and their counters run from 0 without a gap. */
static void Acquire(int id, int dataMode, int rateCode, int records)
{
    static unsigned char buffer[259200];
    QZDChannelConfig config;
    int i, n, taken = 0, counter, mode = -1, model = -1, size;
    double deadline;
    memset(&config, 0, sizeof config);
    config.rateCode = (uint16_t)rateCode;
    for (i = 0; i < 24; ++i) {
        config.channels[i] = (uint16_t)i;
        config.references[i] = 255;
    }
    EXPECT(((Id1Fn)Bind("QZDOpen"))(id) == 0);
    EXPECT(((IdPtrFn)Bind("QZDGetModel"))(id, &model) == 0);
    size = dataMode == 1 ? 24 : model == 0 ? 104 : model == 1 ? 152 : 216;
    EXPECT(((IdIntPtrFn)Bind("QZDSetDataMode"))(id, dataMode, &config) == 0);
    EXPECT(((IdPtrFn)Bind("QZDGetDataMode"))(id, &mode) == 0);
    EXPECT(mode == dataMode);
    EXPECT(((Id1Fn)Bind("QZDStart"))(id) == 0);
    EXPECT(((IdIntPtrFn)Bind("QZDSetDataMode"))(id, 0, &config) == -2);
    deadline = Seconds() + 10.0;
    while (taken < records && Seconds() < deadline) {
        SleepMs(10);
        n = ((IdPtrIntFn)Bind("QZDGetData"))(id, buffer, dataMode == 1 ? 240000 : (int)sizeof buffer);
        EXPECT(n >= 0 && n % size == 0);
        for (i = 0; i + size <= n; i += size) {
            memcpy(&counter, buffer + i + size - 4, 4);
            if (counter != taken)
                EXPECT(counter == taken);
            ++taken;
        }
    }
    EXPECT(taken >= records);
    EXPECT(((Id1Fn)Bind("QZDStop"))(id) == 0);
    EXPECT(((Id1Fn)Bind("QZDClose"))(id) == 0);
}

int main(int argc, char** argv)
{
    size_t i;
    int simulated, filters;
    long threadsBefore;
    GetCountFn getCount;
    GetIdFn getId;
    if (argc != 3) {
        fprintf(stderr, "usage: %s <library> empty|simulated|shared|filters|incomplete_filters\n", argv[0]);
        return 2;
    }
    simulated = strcmp(argv[2], "simulated") == 0;
    filters = strcmp(argv[2], "filters") == 0 || strcmp(argv[2], "incomplete_filters") == 0;
    if (strcmp(argv[2], "shared") == 0) {
        /* The holder goes first, before this process has threads of its own, and has the
         * amplifier open before this process's scan brings it up. */
        if (!StartHolder(argv[0], argv[1]) || !AskHolder(NULL, "opened")) {
            fprintf(stderr, "the holder process did not open the amplifier\n");
            return 1;
        }
    }
    ExpectOnlyListedExports(argv[1]);
    {
        /* A sanitizer starts a helper thread with the first thread of the process: let it start
         * before the count. */
        pthread_t warmUp;
        if (pthread_create(&warmUp, NULL, Idle, NULL) == 0)
            pthread_join(warmUp, NULL);
    }
    threadsBefore = ThreadCount();

    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    for (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
        EXPECT(Bind(kNames[i]) != NULL);
    /* Names of the library's own code stay hidden. */
    EXPECT(dlsym(library, "_ZN3qzd4CQZD11SendCommandEtPKvi") == NULL);
    getCount = (GetCountFn)Bind("QZDGetCount");
    getId = (GetIdFn)Bind("QZDGetId");
    if (!getCount || !getId)
        return 1;

    if (strcmp(argv[2], "holder") == 0)
        return Holder();
    CheckFilters(argv[1], strcmp(argv[2], "filters") == 0);
    if (filters) {
        /* The filter modes need no amplifier. */
    } else if (strcmp(argv[2], "shared") == 0) {
        Shared();
    } else if (simulated) {
        int first, second;
        EXPECT(WaitForCount(getCount, 2)); /* the foreign device is never listed */
        EXPECT(((GetCountFn)Bind("GetQZuCount"))() == 2);
        first = getId(0);
        second = getId(1);
        EXPECT(first != 0);
        EXPECT(second != 0);
        EXPECT(first != second);
        EXPECT(getId(2) == 0);
        EXPECT(getId(-1) == 0);
        /* Without being opened, an amplifier refuses nothing it need not ask. */
        EXPECT(((Id1Fn)Bind("QZDStop"))(first) == 0);
        {
            char small[4];
            EXPECT(((IdPtrIntFn)Bind("QZDGetData"))(first, NULL, 100) == -3);
            EXPECT(((IdPtrIntFn)Bind("QZDGetData"))(first, small, -1) == -3);
            EXPECT(((IdPtrFn)Bind("QZDGetProperty"))(first, NULL) == -3);
            EXPECT(((Id2Fn)Bind("QZDStartTest"))(first, 3) == -3);
            /* The contrast is the application's only in its display mode. */
            EXPECT(((Id2Fn)Bind("QZDSetContrast"))(first, -1) == -2);
            EXPECT(((Id2Fn)Bind("QZDSetDisplayMode"))(first, 2) == -3);
            EXPECT(((Id2Fn)Bind("QZDSetDisplayMode"))(first, 1) == 0);
            EXPECT(((Id2Fn)Bind("QZDSetContrast"))(first, -1) == -3);
            EXPECT(((IdPtrIntPtrFn)Bind("QZDGetUserData"))(first, small, 1025, (int*)small) == -3);
        }
        {
            /* Brought up when listed: the first is a model 2, the second a model 0. */
            char name[8] = "";
            int model = -1;
            QZDCapabilities block;
            QZDChannelProp prop;
            QZDInformation information;
            /* Asking the amplifier needs it opened. */
            EXPECT(((IdPtrFn)Bind("QZDGetModel"))(first, &model) == -2);
            EXPECT(((Id1Fn)Bind("QZDOpen"))(first) == 0);
            EXPECT(((Id1Fn)Bind("QZDOpen"))(second) == 0);
            EXPECT(((IdPtrFn)Bind("QZDGetModel"))(first, &model) == 0 && model == 2);
            EXPECT(((IdPtrFn)Bind("QZDGetModel"))(second, &model) == 0 && model == 0);
            EXPECT(((IdIntPtrFn)Bind("QZDGetChannelName"))(first, 1, name) == 0 && strcmp(name, "FpZ") == 0);
            EXPECT(((IdIntPtrFn)Bind("QZDGetChannelName"))(second, 23, name) == 0 && strcmp(name, "Po4") == 0);
            EXPECT(((IdIntPtrFn)Bind("QZDGetChannelName"))(second, 24, name) == -3);
            EXPECT(((IdPtrFn)Bind("QZDGetPossibility"))(first, &block) == 0 && block.eegChannels == 48);
            EXPECT(((IdIntIntPtrFn)Bind("QZDGetChannelProp"))(first, 0, 48, &prop) == 0 && prop.kind == 1);
            EXPECT(((IdPtrFn)Bind("QZDGetInformation"))(first, &information) == 0 && information.value1 == 1);
            EXPECT(((IdPtrFn)Bind("QZDGetProductionData"))(second, &information) == 0);
            EXPECT(((Id1Fn)Bind("QZDClose"))(first) == 0);
            EXPECT(((Id1Fn)Bind("QZDClose"))(second) == 0);
        }
        Acquire(first, 1, 255, 1000);
        Acquire(first, 0, 3, 200);
        Acquire(second, 0, 2, 200);
        ExpectUnlisted(first + second + 1 == 0 ? 7 : first + second + 1);
        CheckOlderInterface(first, first + second + 1 == 0 ? 7 : first + second + 1);
    } else {
        /* Give a scan time to run: the bus stays empty. */
        SleepMs(600);
        EXPECT(getCount() == 0);
        EXPECT(getId(0) == 0);
        ExpectUnlisted(12345);
        CheckOlderInterface(0, 12345);
        {
            /* Ten tries with a pause after each zero. */
            double started = Seconds();
            EXPECT(((GetCountFn)Bind("GetQZuCount"))() == 0);
            EXPECT(Seconds() - started > 3.5);
        }
    }
    ExpectUnlisted(0);

    if (dlclose(library) != 0) {
        fprintf(stderr, "dlclose: %s\n", dlerror());
        return 1;
    }
    {
        /* A joined thread leaves /proc a moment after the join returns, once the kernel reaps
         * it; on a loaded machine that moment was seen to exceed 2 s. A thread left running would
         * never leave, so the wait costs a passing run nothing. */
        double started = Seconds();
        long threadsAfter;
        while ((threadsAfter = ThreadCount()) != threadsBefore && Seconds() - started < 15.0)
            SleepMs(5);
        if (threadsAfter != threadsBefore)
            fprintf(stderr, "threads: %ld before the library, %ld after it\n", threadsBefore, threadsAfter);
        EXPECT(threadsAfter == threadsBefore);
    }
    if (failures == 0)
        printf("PASS: %s\n", argv[2]);
    return failures == 0 ? 0 : 1;
}
