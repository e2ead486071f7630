// The radio memory image, 0x8000 to 0x990F: 50 system blocks, 100 call blocks, the features block.
#pragma once

#include <cstdint>

struct TFeatureRecord;

constexpr uint16_t sysImageBase = 0x8000;
constexpr uint16_t callImageBase = 0x92C0;
constexpr uint16_t featureImageAddress = 0x9900;
constexpr uint16_t imageEnd = 0x9910;
constexpr int sysImageSize = 96;
constexpr int callImageSize = 16;
constexpr int featureImageSize = 16;
constexpr int imageLines = 401;
constexpr int imageTextLength = 18045;  // 401 lines of 45 characters

constexpr uint16_t sysImageAddress(int pos) { return static_cast<uint16_t>(sysImageBase + sysImageSize * pos); }
constexpr uint16_t callImageAddress(int call) { return static_cast<uint16_t>(callImageBase + callImageSize * call); }

struct TSysImage {
    uint8_t bytes[sysImageSize];
};

struct TCallImage {
    uint8_t bytes[callImageSize];
};

// The features block: fixed default bytes with the record's fields written over them.
struct TFeatureImage {
    uint8_t bytes[featureImageSize];

    TFeatureImage() { setDefaults(); }
    explicit TFeatureImage(const TFeatureRecord& features);
    void setDefaults();
};

static_assert(sizeof(TSysImage) == 96 && sizeof(TCallImage) == 16 && sizeof(TFeatureImage) == 16);

// What byte 0 of a block says it is; the values are those of the records' `type`.
enum : int { blockFree = 0, blockTrunk = 1, blockConv = 2 };

// System block: exactly 0xE0 is conventional, bit 7 clear with bit 6 set trunking, else free.
int sysBlockKind(uint8_t byte0);

// Call block: bit 7 set with bits 5..0 at most 49 is conventional (the encoder writes 0xC0 to
// 0xF1), bit 7 clear trunking, anything else (0xFF, 0xB2 to 0xBF, 0xF2 to 0xFF) free.
int callBlockKind(uint8_t byte0);
