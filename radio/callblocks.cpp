// Call blocks: 16 bytes, the kind mark and system position, options, IDs or tones, the name.
#include "radio/codes.h"
#include "radio/link.h"

namespace {

constexpr int nameLength = 10;

bool validCall(int index) { return index >= 0 && index < numCalls; }

// Byte 1 options common to both kinds: Phone, Call Alert, Talk Around, power.
uint8_t optionsByte(int callType, int callOptions, int txPower) {
    return static_cast<uint8_t>((callType == 0 ? 0x80 : 0) | (callOptions & 1) << 6 |
                                ((callOptions >> 1) & 1) << 5 | (txPower & 1) << 4);
}

// The same options back into TTrunkCallData or TConvCallData.
template <typename CallData>
void decodeOptions(uint8_t b, CallData& data) {
    data.callType = (b & 0x80) ? 0 : 1;
    data.callOptions = static_cast<int16_t>(((b >> 6) & 1) | ((b >> 5) & 1) << 1);
    data.txPower = (b >> 4) & 1;
}

// Bytes 6..15: the name up to its first NUL, 0xFF from there on.
void encodeName(const char* name, uint8_t* bytes) {
    bool ended = false;
    for (int k = 0; k < nameLength; ++k) {
        ended = ended || name[k] == 0;
        bytes[k] = ended ? 0xFF : static_cast<uint8_t>(name[k]);
    }
}

void decodeName(const uint8_t* bytes, char* name) {
    for (int k = 0; k < nameLength; ++k) name[k] = bytes[k] == 0xFF ? 0 : static_cast<char>(bytes[k]);
    name[nameLength] = 0;
}

// The bytes of both kinds: the kind mark with the system position, the options of byte 1 with the kind's
// own low bits, and the name.
template <typename CallData>
void encodeCommon(const TCallRecord& call, const CallData& data, uint8_t mark, uint8_t lowBits, uint8_t* b) {
    b[0] = static_cast<uint8_t>(mark | (call.sysPos & 0x3F));
    b[1] = static_cast<uint8_t>(optionsByte(data.callType, data.callOptions, data.txPower) | lowBits);
    encodeName(data.name, b + 6);
}

template <typename CallData>
void decodeCommon(const uint8_t* b, TCallRecord& call, CallData& data) {
    call.sysPos = b[0] & 0x3F;
    decodeOptions(b[1], data);
    decodeName(b + 6, data.name);
}

uint8_t idByte(int32_t id) { return id == 0 ? 0xFF : static_cast<uint8_t>(id); }
int32_t decodeId(uint8_t b) { return b == 0xFF ? 0 : b; }

}  // namespace

int callBlockKind(uint8_t byte0) {
    if (!(byte0 & 0x80)) return blockTrunk;
    return (byte0 & 0x3F) <= 49 ? blockConv : blockFree;
}

void TRadioLink::encodeTrunkCall(int callIndex) {
    if (!validCall(callIndex)) return;
    const TCallRecord& call = calls[callIndex];
    const TTrunkCallData& t = call.trunk;
    uint8_t* b = trunkCallImage.bytes;
    encodeCommon(call, t, 0x40, static_cast<uint8_t>(0x0E | ((t.callOptions >> 2) & 1)), b);
    b[2] = b[3] = 0xFF;
    b[4] = idByte(t.rxId);
    b[5] = idByte(t.txId);
    callWritten = 1;
}

void TRadioLink::encodeConvCall(int callIndex) {
    if (!validCall(callIndex)) return;
    const TCallRecord& call = calls[callIndex];
    const TConvCallData& v = call.conv;
    uint8_t* b = convCallImage.bytes;
    encodeCommon(call, v, 0xC0, 0x0F, b);
    b[2] = static_cast<uint8_t>(0xE0 | (v.repeaterNo & 0x1F));
    b[3] = 0xFF;
    b[4] = toneByte(v.rxCode, v.rxTone);
    b[5] = toneByte(v.txCode, v.txTone);
    callWritten = 1;
}

void TRadioLink::decodeTrunkCall(int callIndex) {
    if (!validCall(callIndex)) return;
    TCallRecord& call = calls[callIndex];
    TTrunkCallData& t = call.trunk;
    const uint8_t* b = trunkCallImage.bytes;
    decodeCommon(b, call, t);
    t.callOptions = static_cast<int16_t>(t.callOptions | (b[1] & 1) << 2);  // Queuing
    t.rxId = decodeId(b[4]);
    t.txId = decodeId(b[5]);
}

void TRadioLink::decodeConvCall(int callIndex) {
    if (!validCall(callIndex)) return;
    TCallRecord& call = calls[callIndex];
    TConvCallData& v = call.conv;
    const uint8_t* b = convCallImage.bytes;
    decodeCommon(b, call, v);
    v.repeaterNo = b[2] & 0x1F;
    v.rxCode = decodeToneByte(b[4], v.rxTone);
    v.txCode = decodeToneByte(b[5], v.txTone);
}
