// System blocks: 96 bytes, a 16-byte header and four bytes (receive, transmit) per repeater.
#include "radio/codes.h"
#include "radio/link.h"
#include "tv/msgbox.h"

#include <cstring>
#include <string>

namespace {

constexpr uint8_t convMark = 0xE0;

bool validSystem(int index) { return index >= 0 && index < numSystems; }

// Byte 1 of both kinds: bits 7..3 set, then the three one-bit settings.
uint8_t settingsByte(int polarity, int pllStep, int bandWidth) {
    return static_cast<uint8_t>(0xF8 | (polarity & 1) << 2 | (pllStep & 1) << 1 | (bandWidth & 1));
}

// The repeater frequencies from byte 16: receive code (bit 7 = rxBit7), then transmit code
// (bit 7 set).
// Byte 1 back into its three settings.
void decodeSettings(uint8_t b, int16_t& polarity, int16_t& pllStep, int16_t& bandWidth) {
    bandWidth = b & 1;
    pllStep = (b >> 1) & 1;
    polarity = (b >> 2) & 1;
}

template <typename Repeater>
void encodeRepeaters(Repeater* repeaters, uint8_t* bytes, int (*rxBit7)(const Repeater&)) {
    for (int r = 0; r < numRepeaters; ++r) {
        uint8_t* b = bytes + 16 + 4 * r;
        encodeFreq(freqValue(repeaters[r].rxFreq), rxBit7(repeaters[r]), b);
        encodeFreq(freqValue(repeaters[r].txFreq), 1, b + 2);
    }
}

template <typename Repeater>
void decodeRepeaters(Repeater* repeaters, const uint8_t* bytes) {
    for (int r = 0; r < numRepeaters; ++r) {
        const uint8_t* b = bytes + 16 + 4 * r;
        decodeFreq(b, repeaters[r].rxFreq);
        decodeFreq(b + 2, repeaters[r].txFreq);
    }
}

}  // namespace

int sysBlockKind(uint8_t byte0) {
    if (byte0 == convMark) return blockConv;
    if ((byte0 & 0xC0) == 0x40) return blockTrunk;
    return blockFree;
}

void TRadioLink::encodeTrunkSystem(int recIndex) {
    if (!validSystem(recIndex)) return;
    TTrunkSysData& s = systems[recIndex].trunk;
    uint8_t* b = trunkSysImage.bytes;
    b[0] = static_cast<uint8_t>(0x40 | (s.area & 1) << 5 | (s.homeRepeater & 0x1F));
    b[1] = settingsByte(s.txDataPolarity, s.pllStep, s.bandWidth);
    b[2] = static_cast<uint8_t>(s.txInhibitLow);
    b[3] = static_cast<uint8_t>(s.txInhibitHigh);
    b[4] = static_cast<uint8_t>(0xE0 | (s.tacRepeater & 0x1F));
    b[5] = static_cast<uint8_t>(s.tacId);
    std::memset(b + 6, 0xFF, 6);

    // Each adjacent system must be a trunking position. A number outside 1..50 (only possible
    // from a document file or a radio) names no position and fails the same way.
    for (int k = 0; k < 4; ++k) {
        const int32_t n = s.adjacent[k];
        if (n == 0 || (n >= 1 && n <= numSystems && slots[n - 1].type == sysTrunk)) continue;
        int pos = 0;
        for (int p = 0; p < numSystems; ++p)
            if (slots[p].type != sysFree && slots[p].recIndex == recIndex) {
                pos = p;
                break;
            }
        const std::string text = "Error in Trunking system " + std::to_string(pos + 1) +
                                 ". Adjacent system " + std::to_string(n) + " does not exists";
        messageBox(text.c_str(), mfError | mfOKButton);
        systemDefinitionError = 1;
    }
    for (int k = 0; k < 4; ++k) {
        const int32_t n = s.adjacent[k];
        // Unsigned, so that any number from a file is cut to its low bits without overflow.
        b[12 + k] = n == 0 ? 0xFF : static_cast<uint8_t>(0xC0 | ((static_cast<uint32_t>(n) - 1) & 0x3F));
    }

    encodeRepeaters<TTrunkRepeater>(s.repeater, b, [](const TTrunkRepeater& r) { return int(r.ric); });
}

void TRadioLink::encodeConvSystem(int recIndex) {
    if (!validSystem(recIndex)) return;
    TConvSysData& s = systems[recIndex].conv;
    uint8_t* b = convSysImage.bytes;
    b[0] = convMark;
    b[1] = settingsByte(s.txData, s.pllStep, s.bandWidth);
    std::memset(b + 2, 0xFF, 14);
    // Bit 7 of each frequency pair carries nothing here; it is set, as in an empty block, so an
    // empty frequency is FF FF.
    encodeRepeaters<TConvRepeater>(s.repeater, b, [](const TConvRepeater&) { return 1; });
}

void TRadioLink::decodeTrunkSystem(int pos) {
    if (!validSystem(pos)) return;
    TTrunkSysData& s = systems[pos].trunk;
    const uint8_t* b = trunkSysImage.bytes;
    s.homeRepeater = b[0] & 0x1F;
    s.area = (b[0] >> 5) & 1;
    decodeSettings(b[1], s.txDataPolarity, s.pllStep, s.bandWidth);
    s.txInhibitLow = b[2];
    s.txInhibitHigh = b[3];
    s.tacRepeater = b[4] & 0x1F;
    s.tacId = b[5];
    for (int k = 0; k < 4; ++k) {
        const int n = b[12 + k] & 0x3F;
        s.adjacent[k] = n == 0x3F ? 0 : n + 1;
    }
    decodeRepeaters(s.repeater, b);
    for (int r = 0; r < numRepeaters; ++r) s.repeater[r].ric = b[16 + 4 * r] >> 7;
}

void TRadioLink::decodeConvSystem(int pos) {
    if (!validSystem(pos)) return;
    TConvSysData& s = systems[pos].conv;
    const uint8_t* b = convSysImage.bytes;
    decodeSettings(b[1], s.txData, s.pllStep, s.bandWidth);
    decodeRepeaters(s.repeater, b);
}
