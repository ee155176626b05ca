/* Loads the built driver library as a plain C program would, binds its names and checks the
 * device list: "empty" without simulated amplifiers, "simulated" with two amplifiers and one
 * foreign device attached by the environment. */
#include "QZDKTV.h"

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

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
    "QZDGetChannelProp"};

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
    int simulated;
    long threadsBefore;
    GetCountFn getCount;
    GetIdFn getId;
    if (argc != 3) {
        fprintf(stderr, "usage: %s <library> empty|simulated\n", argv[0]);
        return 2;
    }
    simulated = strcmp(argv[2], "simulated") == 0;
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

    if (simulated) {
        double deadline = Seconds() + 1.0;
        int first, second;
        while (getCount() < 2 && Seconds() < deadline)
            SleepMs(5);
        EXPECT(getCount() == 2); /* the foreign device is never listed */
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
        Acquire(first, 1, 255, 1000);
        Acquire(first, 0, 3, 200);
        Acquire(second, 0, 2, 200);
        ExpectUnlisted(first + second + 1 == 0 ? 7 : first + second + 1);
    } else {
        /* Give a scan time to run: the bus stays empty. */
        SleepMs(600);
        EXPECT(getCount() == 0);
        EXPECT(getId(0) == 0);
        ExpectUnlisted(12345);
    }
    ExpectUnlisted(0);

    if (dlclose(library) != 0) {
        fprintf(stderr, "dlclose: %s\n", dlerror());
        return 1;
    }
    EXPECT(ThreadCount() == threadsBefore);
    if (failures == 0)
        printf("PASS: %s\n", argv[2]);
    return failures == 0 ? 0 : 1;
}
