// The features block: 16 bytes of fixed bits, flags, choice codes, squelch levels and key calls.
#include "app/records.h"
#include "radio/image.h"
#include "radio/link.h"

#include <cstddef>
#include <cstring>

namespace {

// The record is packed: its fields are reached by offset and copied, never through pointers.
template <typename T>
T get(const TFeatureRecord& f, std::size_t offset) {
    T v;
    std::memcpy(&v, reinterpret_cast<const char*>(&f) + offset, sizeof v);
    return v;
}

template <typename T>
void set(TFeatureRecord& f, std::size_t offset, T v) {
    std::memcpy(reinterpret_cast<char*>(&f) + offset, &v, sizeof v);
}

const uint8_t defaultBlock[featureImageSize] = {0xFF, 0xFF, 0x80, 0xFF, 0xC4, 0xF2, 0xFF, 0xE5,
                                                0xFF, 0xFF, 0x0C, 0x32, 0x2F, 0x6D, 0xFF, 0xFF};

// A bit field of the block: `width` bits at `shift` of byte `byte`.
struct Field {
    int byte, shift, width;
    unsigned get(const uint8_t* b) const { return (b[byte] >> shift) & ((1u << width) - 1); }
    void put(uint8_t* b, unsigned v) const {
        const unsigned mask = ((1u << width) - 1) << shift;
        b[byte] = static_cast<uint8_t>((b[byte] & ~mask) | ((v << shift) & mask));
    }
};

// A choice of the features editor: the radio code of each list index.
struct Choice {
    std::size_t member;  // offset of the int16 field
    Field field;
    int count;
    uint8_t codes[10];
};

const Choice choices[] = {
    {offsetof(TFeatureRecord, revert), {1, 0, 2}, 3, {3, 1, 2}},
    {offsetof(TFeatureRecord, txDwell), {5, 4, 4}, 10, {0xF, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {offsetof(TFeatureRecord, scanDropDelay), {5, 0, 4}, 10, {0xF, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {offsetof(TFeatureRecord, dispatchTimeOut), {6, 4, 4}, 6, {0xF, 1, 2, 3, 4, 5}},
    {offsetof(TFeatureRecord, phoneTimeOut), {6, 0, 4}, 7, {0xF, 1, 2, 3, 4, 5, 6}},
    {offsetof(TFeatureRecord, dtmfHangTime), {7, 2, 3}, 6, {7, 1, 2, 3, 4, 5}},
    {offsetof(TFeatureRecord, voxHangTime), {7, 0, 2}, 3, {3, 1, 2}},
    {offsetof(TFeatureRecord, keyA), {9, 4, 4}, 8, {0xF, 1, 2, 3, 4, 5, 6, 0}},
    {offsetof(TFeatureRecord, keyB), {9, 0, 4}, 8, {0xF, 1, 2, 3, 4, 5, 6, 0}},
};

// Feature flag bit -> its bit in the block.
struct FlagBit {
    int flag;
    Field field;
};

const FlagBit flagBits[] = {
    {0, {2, 0, 1}},  {1, {2, 1, 1}},  {2, {2, 2, 1}},  {3, {2, 3, 1}},  {4, {2, 4, 1}},
    {5, {2, 5, 1}},  {6, {2, 6, 1}},  {7, {3, 0, 1}},  {8, {3, 1, 1}},  {9, {3, 2, 1}},
    {10, {3, 3, 1}}, {11, {4, 1, 1}}, {12, {4, 2, 1}}, {13, {4, 0, 1}},
};

// One-bit settings that take the lowest bit of their field.
struct Switch {
    std::size_t member;  // offset of the int16 field
    Field field;
};

const Switch switches[] = {
    {offsetof(TFeatureRecord, dtmfRedial), {4, 5, 1}},
    {offsetof(TFeatureRecord, dtmfKeyPadEncode), {4, 4, 1}},
    {offsetof(TFeatureRecord, directSelect), {4, 3, 1}},
};

const std::size_t squelchLevels[] = {offsetof(TFeatureRecord, sqNarrowOpen), offsetof(TFeatureRecord, sqNarrowClose),
                                     offsetof(TFeatureRecord, sqWideOpen), offsetof(TFeatureRecord, sqWideClose)};
const std::size_t keyCalls[] = {offsetof(TFeatureRecord, keyACall), offsetof(TFeatureRecord, keyBCall)};

}  // namespace

void TFeatureImage::setDefaults() { std::memcpy(bytes, defaultBlock, sizeof bytes); }

TFeatureImage::TFeatureImage(const TFeatureRecord& f) {
    setDefaults();
    for (const Choice& c : choices) {
        const int index = get<int16_t>(f, c.member);
        if (index >= 0 && index < c.count) c.field.put(bytes, c.codes[index]);
    }
    for (const FlagBit& fb : flagBits) fb.field.put(bytes, (f.featureFlags >> fb.flag) & 1);
    for (const Switch& s : switches) s.field.put(bytes, get<int16_t>(f, s.member) & 1);
    for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<uint8_t>(get<int32_t>(f, squelchLevels[i]));
    // A key call outside 1..100 names no call record: it stays "none" (0xFF).
    for (int i = 0; i < 2; ++i) {
        const int32_t call = get<int32_t>(f, keyCalls[i]);
        if (call >= 1 && call <= numCalls) bytes[14 + i] = static_cast<uint8_t>(call - 1);
    }
}

void TRadioLink::decodeFeatures() {
    TFeatureRecord& f = *features;
    const uint8_t* b = featureImage.bytes;
    for (const Choice& c : choices) {
        const unsigned code = c.field.get(b);
        for (int index = 0; index < c.count; ++index)
            if (c.codes[index] == code) {
                set<int16_t>(f, c.member, static_cast<int16_t>(index));
                break;
            }
    }
    f.featureFlags = 0;
    for (const FlagBit& fb : flagBits)
        f.featureFlags = static_cast<int16_t>(f.featureFlags | fb.field.get(b) << fb.flag);
    for (const Switch& s : switches) set<int16_t>(f, s.member, static_cast<int16_t>(s.field.get(b)));
    for (int i = 0; i < 4; ++i) set<int32_t>(f, squelchLevels[i], b[10 + i]);
    for (int i = 0; i < 2; ++i) set<int32_t>(f, keyCalls[i], b[14 + i] == 0xFF ? 0 : b[14 + i] + 1);
}
