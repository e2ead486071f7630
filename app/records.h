// The document's record types. They are stored in document files exactly as they lie in memory,
// so every width and offset below is part of the file format (little-endian, byte-packed, no gaps).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "document files are little-endian");

#pragma pack(push, 1)

struct TTrunkRepeater {
    char txFreq[9];
    char rxFreq[9];
    int16_t ric;  // 1 = Y, 0 = N
};

struct TTrunkSysData {
    TTrunkRepeater repeater[20];
    int16_t area;            // 0 or 1
    int16_t pllStep;         // 0 = 10KHz, 1 = 12.5KHz
    int32_t adjacent[4];     // 1-based system position, 0 = none
    int32_t txInhibitLow;
    int32_t txInhibitHigh;
    int32_t tacId;
    int32_t tacRepeater;     // 1-based
    int32_t homeRepeater;    // 1-based
    int16_t txDataPolarity;  // 0 = Invert, 1 = Normal
    int16_t bandWidth;       // 0 = Narrow, 1 = Wide
};

struct TConvRepeater {
    char txFreq[9];
    char rxFreq[9];
};

struct TConvSysData {
    TConvRepeater repeater[20];
    int16_t bandWidth;  // 0 = Narrow, 1 = Wide
    int16_t pllStep;    // 0 = 10KHz, 1 = 12.5KHz
    int16_t txData;     // 0 = Invert, 1 = Normal
};

enum : int16_t { sysFree = 0, sysTrunk = 1, sysConv = 2 };

struct TSysRecord {
    TTrunkSysData trunk;
    TConvSysData conv;
    int16_t type;  // sysFree, sysTrunk, sysConv

    TSysRecord() { clear(); }
    void clear() {
        clearConv();
        clearTrunk();
        type = sysFree;
    }
    void clearTrunk() {
        std::memset(&trunk, 0, sizeof trunk);
        trunk.pllStep = 1;
        trunk.tacRepeater = 1;
        trunk.homeRepeater = 1;
        trunk.txDataPolarity = 1;
        trunk.bandWidth = 1;
    }
    void clearConv() {
        std::memset(&conv, 0, sizeof conv);
        conv.bandWidth = 1;
        conv.pllStep = 1;
        conv.txData = 1;
    }
};

struct TSysSlot {
    int16_t recIndex;  // index 0..49 of the TSysRecord shown at this position
    int16_t type;      // same value as that record's type

    TSysSlot() { clear(); }
    void clear() {
        recIndex = 0;
        type = sysFree;
    }
};

struct TTrunkCallData {
    char name[11];
    int16_t callType;     // 0 = Phone, 1 = Dispatch
    int16_t callOptions;  // bit 0 Call Alert, bit 1 Talk Around, bit 2 Queuing
    int32_t rxId;
    int32_t txId;
    int16_t txPower;      // 0 = Low, 1 = High
};

struct TConvCallData {
    char name[11];
    int16_t callOptions;  // bit 0 Call Alert, bit 1 Talk Around
    int16_t callType;     // 0 = Phone, 1 = Dispatch
    int16_t txPower;      // 0 = Low, 1 = High
    int16_t txCode;       // 0 CSQ, 1 CTCSS (Turn Off : Enable), 2 CTCSS (Turn Off : Disable), 3 DCS
    int16_t rxCode;       // 0 CSQ, 1 CTCSS (120 degree), 2 CTCSS (180 degree), 3 DCS
    char txTone[6];
    char rxTone[6];
    int16_t repeaterNo;   // 1-based repeater of the call's conventional system
};

// The part of TConvCallData that the conventional call editor shows.
constexpr std::size_t convCallEditSize = 33;

enum : int32_t { callFree = 0, callTrunk = 1, callConv = 2 };
constexpr int16_t freeSysPos = 100;

struct TCallRecord {
    TTrunkCallData trunk;
    TConvCallData conv;
    char repTxFreq[9];  // copy of the Tx frequency text of a conventional call's repeater
    char repRxFreq[9];
    int16_t sysPos;     // position 0..49 of the call's system; 100 = record free
    int32_t type;       // callFree, callTrunk, callConv

    TCallRecord() { clear(); }
    void clear() {
        clearConv();
        clearTrunk();
        repTxFreq[0] = 0;
        repRxFreq[0] = 0;
        sysPos = freeSysPos;
        type = callFree;
    }
    void clearTrunk() {
        std::memset(&trunk, 0, sizeof trunk);
        trunk.callType = 1;
        trunk.txPower = 1;
    }
    void clearConv() {
        std::memset(&conv, 0, sizeof conv);
        conv.callType = 1;
        conv.txPower = 1;
    }
};

struct TFeatureRecord {
    int16_t featureFlags;  // bits 0..13, see the features editor
    int16_t scanDropDelay;
    int16_t txDwell;
    int16_t voxHangTime;
    int16_t directSelect;
    int16_t dtmfHangTime;
    int32_t sqNarrowOpen;
    int32_t sqNarrowClose;
    int32_t sqWideOpen;
    int32_t sqWideClose;
    int16_t revert;
    int16_t dtmfRedial;
    int16_t dtmfKeyPadEncode;
    int16_t phoneTimeOut;
    int16_t dispatchTimeOut;
    int16_t keyA;
    int16_t keyB;
    int32_t keyACall;  // call number 1..100, 0 = none
    int32_t keyBCall;

    TFeatureRecord() { clear(); }
    void clear() {
        std::memset(this, 0, sizeof *this);
        scanDropDelay = 2;
        voxHangTime = 1;
        dtmfHangTime = 1;
        sqNarrowOpen = 12;
        sqNarrowClose = 50;
        sqWideOpen = 47;
        sqWideClose = 109;
    }
};

struct TComSetting {
    int16_t port;  // 0..3 for COM 1..COM 4

    TComSetting() { clear(); }
    void clear() { port = 0; }
};

#pragma pack(pop)

constexpr int numSystems = 50;
constexpr int numCalls = 100;
constexpr int numRepeaters = 20;
constexpr int freqTextSize = 9;
constexpr int toneTextSize = 6;

// The records of a document's arrays (50 systems and slots, 100 calls, the features) set to their defaults,
// as an empty document has them. The COM setting is not among them.
inline void clearRecords(TSysRecord* systems, TSysSlot* slots, TCallRecord* calls, TFeatureRecord& features) {
    for (int i = 0; i < numSystems; ++i) {
        systems[i].clear();
        slots[i].clear();
    }
    for (int i = 0; i < numCalls; ++i) calls[i].clear();
    features.clear();
}

// One document's arrays held by value (about 49 KB), for code that builds or checks radio images on a
// document of its own rather than on the application's.
struct TRecordSet {
    TSysRecord systems[numSystems];
    TSysSlot slots[numSystems];
    TCallRecord calls[numCalls];
    TFeatureRecord features;
    TComSetting com;

    void clear() { clearRecords(systems, slots, calls, features); }
};

// Layout checks: the document file format depends on every one of these.
static_assert(sizeof(TTrunkRepeater) == 20);
static_assert(offsetof(TTrunkRepeater, rxFreq) == 9);
static_assert(offsetof(TTrunkRepeater, ric) == 18);
static_assert(sizeof(TTrunkSysData) == 444);
static_assert(offsetof(TTrunkSysData, area) == 400);
static_assert(offsetof(TTrunkSysData, pllStep) == 402);
static_assert(offsetof(TTrunkSysData, adjacent) == 404);
static_assert(offsetof(TTrunkSysData, txInhibitLow) == 420);
static_assert(offsetof(TTrunkSysData, txInhibitHigh) == 424);
static_assert(offsetof(TTrunkSysData, tacId) == 428);
static_assert(offsetof(TTrunkSysData, tacRepeater) == 432);
static_assert(offsetof(TTrunkSysData, homeRepeater) == 436);
static_assert(offsetof(TTrunkSysData, txDataPolarity) == 440);
static_assert(offsetof(TTrunkSysData, bandWidth) == 442);
static_assert(sizeof(TConvRepeater) == 18);
static_assert(offsetof(TConvRepeater, rxFreq) == 9);
static_assert(sizeof(TConvSysData) == 366);
static_assert(offsetof(TConvSysData, bandWidth) == 360);
static_assert(offsetof(TConvSysData, pllStep) == 362);
static_assert(offsetof(TConvSysData, txData) == 364);
static_assert(sizeof(TSysRecord) == 812);
static_assert(offsetof(TSysRecord, conv) == 444);
static_assert(offsetof(TSysRecord, type) == 810);
static_assert(sizeof(TSysSlot) == 4);
static_assert(offsetof(TSysSlot, recIndex) == 0 && offsetof(TSysSlot, type) == 2);
static_assert(sizeof(TTrunkCallData) == 25);
static_assert(offsetof(TTrunkCallData, callType) == 11);
static_assert(offsetof(TTrunkCallData, callOptions) == 13);
static_assert(offsetof(TTrunkCallData, rxId) == 15);
static_assert(offsetof(TTrunkCallData, txId) == 19);
static_assert(offsetof(TTrunkCallData, txPower) == 23);
static_assert(sizeof(TConvCallData) == 35);
static_assert(offsetof(TConvCallData, callOptions) == 11);
static_assert(offsetof(TConvCallData, callType) == 13);
static_assert(offsetof(TConvCallData, txPower) == 15);
static_assert(offsetof(TConvCallData, txCode) == 17);
static_assert(offsetof(TConvCallData, rxCode) == 19);
static_assert(offsetof(TConvCallData, txTone) == 21);
static_assert(offsetof(TConvCallData, rxTone) == 27);
static_assert(offsetof(TConvCallData, repeaterNo) == 33);
static_assert(sizeof(TCallRecord) == 84);
static_assert(offsetof(TCallRecord, conv) == 25);
static_assert(offsetof(TCallRecord, repTxFreq) == 60);
static_assert(offsetof(TCallRecord, repRxFreq) == 69);
static_assert(offsetof(TCallRecord, sysPos) == 78);
static_assert(offsetof(TCallRecord, type) == 80);
static_assert(sizeof(TFeatureRecord) == 50);
static_assert(offsetof(TFeatureRecord, scanDropDelay) == 2);
static_assert(offsetof(TFeatureRecord, txDwell) == 4);
static_assert(offsetof(TFeatureRecord, voxHangTime) == 6);
static_assert(offsetof(TFeatureRecord, directSelect) == 8);
static_assert(offsetof(TFeatureRecord, dtmfHangTime) == 10);
static_assert(offsetof(TFeatureRecord, sqNarrowOpen) == 12);
static_assert(offsetof(TFeatureRecord, sqNarrowClose) == 16);
static_assert(offsetof(TFeatureRecord, sqWideOpen) == 20);
static_assert(offsetof(TFeatureRecord, sqWideClose) == 24);
static_assert(offsetof(TFeatureRecord, revert) == 28);
static_assert(offsetof(TFeatureRecord, dtmfRedial) == 30);
static_assert(offsetof(TFeatureRecord, dtmfKeyPadEncode) == 32);
static_assert(offsetof(TFeatureRecord, phoneTimeOut) == 34);
static_assert(offsetof(TFeatureRecord, dispatchTimeOut) == 36);
static_assert(offsetof(TFeatureRecord, keyA) == 38);
static_assert(offsetof(TFeatureRecord, keyB) == 40);
static_assert(offsetof(TFeatureRecord, keyACall) == 42);
static_assert(offsetof(TFeatureRecord, keyBCall) == 46);
static_assert(sizeof(TComSetting) == 2);
