/* Exported interface of the amplifier driver library QZDKTV.
 * Plain C: programs load the library by file name and bind these names. Every function takes
 * the amplifier's id (from QZDGetId) first where it acts on one amplifier and returns 0 on
 * success, -1 when no listed amplifier has that id, -2 when the amplifier refused or did not
 * answer, -3 for an invalid argument; a few return a count. */
#ifndef QZDKTV_H
#define QZDKTV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if !defined(_WIN32) && !defined(__stdcall)
/* The programs declare the functions with the Windows calling convention; here it means nothing. */
#define __stdcall
#endif

#if defined(QZDKTV_BUILDING)
#define QZDAPI __attribute__((visibility("default")))
#else
#define QZDAPI
#endif

#if defined(__cplusplus)
#define QZD_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define QZD_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#ifndef _WIN32
/* A calendar date and time as the amplifier's records carry it. */
typedef struct SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
} SYSTEMTIME;

/* A picture for the amplifier's screen: it points to 2048 bytes, 64 rows of 32 bytes from the
 * top, the leftmost pixel of each byte in its most significant bit, 1 for a lit pixel. A null
 * bitmap is a blank screen. */
typedef struct QZDBitmap* HBITMAP;
#endif

#pragma pack(push, 1)

/* The production record as the interface gives it. */
typedef struct QZDInformation {
    uint32_t value1;
    uint32_t value2;
    SYSTEMTIME productionDate;
} QZDInformation;

/* The calibration record: 207 words of 4 bytes. */
typedef struct QZDCalibration {
    SYSTEMTIME date;
    float factors[3];
    int32_t channelOffsets[48];
    int32_t channelStored[48];
    int32_t auxOffsets[4];
    int32_t auxStored[4];
    int32_t impedanceOffsets[48];
    int32_t impedanceStored[48];
} QZDCalibration;

/* Acquisition state; the caller sets recordSize to 36 before the call. */
typedef struct QZDDataState {
    int32_t recordSize;
    int32_t ringCapacity;
    int32_t ringUsed;
    int32_t streamCounters[2];
    int32_t dataStateCounters[2];
    int32_t unchanged[2];
} QZDDataState;

/* Rate code, the 24 configured inputs and their references (255 for none). */
typedef struct QZDChannelConfig {
    uint16_t rateCode;
    uint16_t channels[24];
    uint16_t references[24];
} QZDChannelConfig;

/* What the amplifier's model offers. */
typedef struct QZDCapabilities {
    int32_t eegChannels;
    int32_t auxChannels;
    int32_t word2;
    int32_t word3;
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t userDataSize;
} QZDCapabilities;

/* A number set or filter set. */
typedef struct QZDSetProp {
    int32_t count;
    int32_t reserved;
    char name[64];
} QZDSetProp;

/* One channel's kind, rate, scale and name. */
typedef struct QZDChannelProp {
    int32_t kind;
    float rate;
    float value1000;
    float value5or1;
    float value1;
    float unitMicrovolts;
    float spanMillivolts;
    char name[8];
} QZDChannelProp;

/* The older interface's device record: the production record, the channel count (24 or 40,
 * 0 for an unknown model) and the value of one count in volts. */
typedef struct QZuInfoRecord {
    uint32_t value1;
    uint32_t value2;
    SYSTEMTIME productionDate;
    int32_t channelCount;
    double voltsPerCount;
} QZuInfoRecord;

#pragma pack(pop)

QZD_STATIC_ASSERT(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is 16 bytes");
QZD_STATIC_ASSERT(sizeof(QZDInformation) == 24, "QZDInformation is 24 bytes");
QZD_STATIC_ASSERT(sizeof(QZDCalibration) == 828, "QZDCalibration is 828 bytes");
QZD_STATIC_ASSERT(sizeof(QZDDataState) == 36, "QZDDataState is 36 bytes");
QZD_STATIC_ASSERT(sizeof(QZDChannelConfig) == 98, "QZDChannelConfig is 49 words");
QZD_STATIC_ASSERT(sizeof(QZDCapabilities) == 28, "QZDCapabilities is 28 bytes");
QZD_STATIC_ASSERT(sizeof(QZDSetProp) == 72, "QZDSetProp is 72 bytes");
QZD_STATIC_ASSERT(sizeof(QZDChannelProp) == 36, "QZDChannelProp is 36 bytes");
QZD_STATIC_ASSERT(sizeof(QZuInfoRecord) == 36, "QZuInfoRecord is 36 bytes");

QZDAPI int __stdcall QZDGetCount(void);
QZDAPI int __stdcall QZDGetId(int index);
QZDAPI int __stdcall QZDOpen(int id);
QZDAPI int __stdcall QZDClose(int id);
QZDAPI int __stdcall QZDReset(int id);
QZDAPI int __stdcall QZDStart(int id);
QZDAPI int __stdcall QZDStop(int id);
QZDAPI int __stdcall QZDPowerSupply(int id, int on);
QZDAPI int __stdcall QZDGetData(int id, void* buffer, int bytes);
QZDAPI int __stdcall QZDGetInformation(int id, QZDInformation* out);
QZDAPI int __stdcall QZDGetProperty(int id, float* out);
QZDAPI int __stdcall QZDStartImpedance(int id);
QZDAPI int __stdcall QZDStopImpedance(int id);
QZDAPI int __stdcall QZDGetImpedance(int id, int* values, int bytes);
QZDAPI int __stdcall QZDStartTest(int id, int kind);
QZDAPI int __stdcall QZDStopTest(int id);
QZDAPI int __stdcall QZDSetOut(int id, int on);
QZDAPI int __stdcall QZDSetDisplayMode(int id, int mode);
QZDAPI int __stdcall QZDSetBitmap(int id, HBITMAP bitmap);
QZDAPI int __stdcall QZDSaveBitmap(int id, HBITMAP bitmap);
QZDAPI int __stdcall QZDSetContrast(int id, int value);
QZDAPI int __stdcall QZDGetContrast(int id, int* out);
QZDAPI int __stdcall QZDGetUserData(int id, void* buffer, int bytes, int* outLength);
QZDAPI int __stdcall QZDSetUserData(int id, const void* data, int bytes, int* outLength);
QZDAPI int __stdcall QZDSetBootloader(int id, const void* data, int bytes);
QZDAPI int __stdcall QZDGetBootloader(int id, void* buffer, int bytes);
QZDAPI int __stdcall QZDSetProductionData(int id, const QZDInformation* information);
QZDAPI int __stdcall QZDGetProductionData(int id, QZDInformation* out);
QZDAPI int __stdcall QZDSetCalibrationData(int id, const QZDCalibration* calibration);
QZDAPI int __stdcall QZDGetCalibrationData(int id, QZDCalibration* out);
QZDAPI int __stdcall QZDCalibrationDataEnable(int id, int enable);
QZDAPI int __stdcall QZDGetDataState(int id, QZDDataState* inout);
QZDAPI int __stdcall QZDGetDataMode(int id, int* mode);
QZDAPI int __stdcall QZDSetDataMode(int id, int mode, const QZDChannelConfig* config);
QZDAPI int __stdcall QZDGetChannelName(int id, int index, char* name);
QZDAPI int __stdcall QZDGetModel(int id, int* model);
QZDAPI int __stdcall QZDGetPossibility(int id, QZDCapabilities* out);
QZDAPI int __stdcall QZDGetNumberSets(int id, int* count);
QZDAPI int __stdcall QZDGetNumberProp(int id, int set, QZDSetProp* out);
QZDAPI int __stdcall QZDGetFiltersSets(int id, int numberSet, int ignored, int* count);
QZDAPI int __stdcall QZDGetFiltersProp(int id, int set, QZDSetProp* out);
QZDAPI int __stdcall QZDGetChannelProp(int id, int set, int index, QZDChannelProp* out);

/* The older interface, on the same amplifiers. The functions the amplifiers do not support take
 * their arguments without looking at them and answer -1 (the sync pair 0). */
QZDAPI int __stdcall GetQZuCount(void);
QZDAPI int __stdcall GetQZuID(int index);
QZDAPI int __stdcall QZuOpen(int id);
QZDAPI int __stdcall QZuClose(int id);
QZDAPI int __stdcall QZuStart(int id);
QZDAPI int __stdcall QZuStop(int id);
QZDAPI int __stdcall QZuRead(int id, void* buffer, int bytes, int* outBytes);
QZDAPI int __stdcall QZuReset(int id);
QZDAPI int __stdcall QZuWriteUserEEPROM(int id, const void* data, int bytes);
QZDAPI int __stdcall QZuReadUserEEPROM(int id, void* buffer, int bytes);
QZDAPI int __stdcall QZuInfo(int id, QZuInfoRecord* out);
QZDAPI int __stdcall QZuMeasureImpedanceStart(int id);
QZDAPI int __stdcall QZuMeasureImpedanceStop(int id);
QZDAPI int __stdcall QZuMeasureImpedanceRead(int id, int* values, int bytes);
QZDAPI int __stdcall QZuLCD(int id, const char* text);
QZDAPI int __stdcall QZuGetSampling(int id, int* hz);
QZDAPI int __stdcall QZuSetSampling(int id, int hz);
QZDAPI int __stdcall QZuGetSync(int id, int* a, int* b);
QZDAPI int __stdcall QZuSetSync(int id, int a, int b);
QZDAPI int __stdcall QZuInternalInfo(int id, void* a, int b);
QZDAPI int __stdcall QZuPullUp(int id, void* a, int b);
QZDAPI int __stdcall QZuReadSystemEEPROM(int id, void* a, int b);
QZDAPI int __stdcall QZuWriteSystemEEPROM(int id, void* a, int b);
QZDAPI int __stdcall QZuDebugMode(int id, void* a);
QZDAPI int __stdcall QZuDebugState(int id, void* a);
QZDAPI int __stdcall QZuGetAnalogConfig(int id, void* a);
QZDAPI int __stdcall QZuSetAnalogConfig(int id, void* a);
QZDAPI int __stdcall QZuGetCalibrateFlag(int id, void* a);
QZDAPI int __stdcall QZuSetCalibrateFlag(int id, void* a);
QZDAPI int __stdcall QZuGetImpedanceRef(int id, void* a);
QZDAPI int __stdcall QZuSetImpedanceRef(int id, void* a);
QZDAPI int __stdcall QZuGetUartBound(int id, void* a);
QZDAPI int __stdcall QZuSetUartBound(int id, void* a);
QZDAPI int __stdcall QZuMasterClockConfig(int id, void* a);
QZDAPI int __stdcall QZuUartRead(int id, void* a, int b, int* c);

/* The filter library's functions, forwarded when libKTVFLT.so with all 21 of them is found beside
 * this library or on the system's path; otherwise they do nothing and the create functions
 * answer -1. */
QZDAPI int32_t __stdcall AFCreate(void);
QZDAPI void __stdcall AFDestroy(int32_t filter);
QZDAPI void __stdcall AFSet(int32_t filter, double a);
QZDAPI void __stdcall AFSetEx(int32_t filter, double a, double b);
QZDAPI int32_t __stdcall AFProcess(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall AFProcess32(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall BFCreate(void);
QZDAPI void __stdcall BFDestroy(int32_t filter);
QZDAPI void __stdcall BFSet(int32_t filter, int32_t a, int32_t b, double c, double d, double e);
QZDAPI int32_t __stdcall BFProcess(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall BFProcess32(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall HFCreate(void);
QZDAPI void __stdcall HFDestroy(int32_t filter);
QZDAPI void __stdcall HFSet(int32_t filter, double a, double b, double c);
QZDAPI int32_t __stdcall HFProcess(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall HFProcess32(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall WFCreate(void);
QZDAPI void __stdcall WFDestroy(int32_t filter);
QZDAPI void __stdcall WFSet(int32_t filter, double a, double b, double c);
QZDAPI int32_t __stdcall WFProcess(int32_t filter, int32_t a, int32_t b, int32_t c);
QZDAPI int32_t __stdcall WFProcess32(int32_t filter, int32_t a, int32_t b, int32_t c);

#ifdef __cplusplus
}
#endif

#endif
