/*
 * Converts frequencies and tones between the document's text fields and the codes of the radio
 * image. A frequency goes from text to a 100 Hz value (freqValue, which relies on parseFreq) and
 * then to two bytes (encodeFreq); decodeFreq goes from the bytes straight back to text. Both tone
 * directions share toneTable: toneByte searches it by tone value, while decodeToneByte computes
 * the row from the byte, so the order of the rows is part of the decoding. Nothing is kept between
 * calls.
 */
#include "radio/codes.h"

#include "app/records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A NUL-terminated copy of at most `size` bytes of a field that may lack its NUL.
template <int size>
struct FieldCopy {
    char text[size + 1];
    explicit FieldCopy(const char* field) {
        // strnlen stops at the end of the field, so atol and strtod, which need a NUL, never run
        // on into whatever follows it.
        std::size_t n = strnlen(field, size);
        std::memcpy(text, field, n);
        text[n] = 0;
    }
};

}  // namespace

int32_t parseFreq(char* text) {
    const std::size_t n = strnlen(text, freqTextSize);
    if (n < 5) return 0;
    // Filling overwrites the old NUL, and the bytes behind it may be left from a longer text, so a
    // new NUL goes into the ninth byte. "450.1" becomes "450.1000" and gives 4501000.
    if (n <= 8) {
        for (std::size_t i = n; i < 8; ++i) text[i] = '0';
        text[8] = 0;
    }
    // Digits without the points; at most the nine bytes of the field, so at most nine digits.
    char digits[freqTextSize + 1];
    std::size_t k = 0;
    for (std::size_t i = 0; i < freqTextSize && text[i]; ++i)
        if (text[i] != '.') digits[k++] = text[i];
    digits[k] = 0;
    return static_cast<int32_t>(std::atol(digits));
}

int32_t freqValue(char* text) {
    int32_t value = parseFreq(text);
    if (value != 0) return value;
    // parseFreq gives 0 here only for texts of at most four characters or texts that read as 0,
    // so the whole-MHz product stays far inside 32 bits.
    FieldCopy<freqTextSize> copy(text);
    // atol stops at the point, so "45.1" counts as 45 MHz and gives 450000.
    return static_cast<int32_t>(std::atol(copy.text) * 10000);
}

bool freqOnRadioGrid(int32_t value) {
    if (value < freqBase) return false;
    const int32_t steps = value - freqBase;
    // 709.5750 MHz is 4095750 units above the base, step 32766, the last code; one step more would
    // be the empty code.
    return steps % freqStep == 0 && steps / freqStep <= freqCodeMax;
}

void encodeFreq(int32_t value, int bit7, uint8_t* bytes) {
    // Masked to 15 bits below, this becomes 0x7FFF, the empty code.
    uint32_t code = 0xFFFF;
    if (value != 0) {
        // The radio's arithmetic is signed 32-bit with wrap-around; unsigned arithmetic gives the
        // same bits for values far outside the band without overflowing.
        const int32_t hz = static_cast<int32_t>(static_cast<uint32_t>(value) * 100u - 300000000u);
        // The division drops any part of a step. 4501250 lies 150125000 Hz above the base, which
        // is 12010 steps, stored as 0x2E 0xEA, or 0xAE 0xEA with bit7 set.
        code = static_cast<uint32_t>(hz / 12500) & 0xFFFF;
    }
    bytes[0] = static_cast<uint8_t>(((code >> 8) & 0x7F) | (bit7 & 1) << 7);
    bytes[1] = static_cast<uint8_t>(code & 0xFF);
}

void decodeFreq(const uint8_t* bytes, char* text) {
    const int32_t code = (bytes[0] & 0x7F) << 8 | bytes[1];
    std::memset(text, 0, freqTextSize);
    if (code == freqCodeEmpty) return;
    const int32_t value = freqBase + code * freqStep;
    // Codes below the empty one give 300 to 709 MHz, so three digits suffice. The fraction is
    // written from its thousands digit down to keep leading zeros: code 1 is 3000125 and reads
    // "300.0125".
    int32_t mhz = value / 10000, frac = value % 10000;
    char* p = text;
    for (int32_t d = 100; d > 0; d /= 10) *p++ = static_cast<char>('0' + mhz / d % 10);
    *p++ = '.';
    for (int32_t d = 1000; d > 0; d /= 10) *p++ = static_cast<char>('0' + frac / d % 10);
}

// Rows must stay in code order without gaps inside each part, because decodeToneByte indexes by
// code. No tone value occurs twice, so a search by value alone finds a single row.
const TToneRow toneTable[numTones] = {
    // CTCSS
    {0, 67.0},    {1, 69.3},    {2, 71.9},    {3, 74.4},    {4, 77.0},    {5, 79.7},
    {6, 82.5},    {7, 85.4},    {8, 88.5},    {9, 91.5},    {10, 94.8},   {11, 97.4},
    {12, 100.0},  {13, 103.5},  {14, 107.2},  {15, 110.9},  {16, 114.8},  {17, 118.8},
    {18, 123.0},  {19, 127.3},  {20, 131.8},  {21, 136.5},  {22, 141.3},  {23, 146.2},
    {24, 151.4},  {25, 156.7},  {26, 162.2},  {27, 167.9},  {28, 173.8},  {29, 179.9},
    {30, 186.2},  {31, 192.8},  {32, 203.5},  {33, 206.5},  {34, 210.7},  {35, 218.1},
    {36, 225.7},  {37, 229.1},  {38, 233.6},  {39, 241.8},  {40, 250.3},  {41, 254.1},
    // DCS
    {128, 23},  {129, 25},  {130, 26},  {131, 31},  {132, 32},  {133, 43},  {134, 47},
    {135, 51},  {136, 54},  {137, 65},  {138, 71},  {139, 72},  {140, 73},  {141, 74},
    {142, 114}, {143, 115}, {144, 116}, {145, 125}, {146, 131}, {147, 132}, {148, 134},
    {149, 143}, {150, 152}, {151, 155}, {152, 156}, {153, 162}, {154, 165}, {155, 172},
    {156, 174}, {157, 205}, {158, 223}, {159, 226}, {160, 243}, {161, 244}, {162, 245},
    {163, 251}, {164, 261}, {165, 263}, {166, 265}, {167, 271}, {168, 306}, {169, 311},
    {170, 315}, {171, 331}, {172, 343}, {173, 346}, {174, 351}, {175, 364}, {176, 365},
    {177, 371}, {178, 411}, {179, 412}, {180, 413}, {181, 423}, {182, 431}, {183, 432},
    {184, 445}, {185, 464}, {186, 465}, {187, 466}, {188, 503}, {189, 506}, {190, 516},
    {191, 532}, {192, 546}, {193, 565}, {194, 606}, {195, 612}, {196, 624}, {197, 627},
    {198, 631}, {199, 632}, {200, 654}, {201, 662}, {202, 664}, {203, 703}, {204, 712},
    {205, 723}, {206, 731}, {207, 732}, {208, 734}, {209, 743}, {210, 754},
};

int findToneRow(double tone) {
    for (int row = 0; row < numTones; ++row)
        if (toneTable[row].tone == tone) return row;
    return -1;
}

uint8_t toneByte(int mode, const char* text) {
    if (mode == toneCsq) return 0xFF;
    FieldCopy<toneTextSize> copy(text);
    const int row = findToneRow(std::strtod(copy.text, nullptr));
    // An empty text reads as 0, which no row holds, so it ends here too.
    if (row < 0) return 0xFF;
    const int code = static_cast<int>(toneTable[row].code);
    switch (mode) {
    case toneCtcss:
    case toneDcs: return static_cast<uint8_t>(code);
    case toneCtcssShifted: return static_cast<uint8_t>((code + 64) & 0xFF);
    default: return 0xFF;
    }
}

int16_t decodeToneByte(uint8_t byte, char* text) {
    int16_t mode = toneCsq;
    std::memset(text, 0, toneTextSize);
    // Bytes 42 to 63, 106 to 127 and 211 to 255 fall between or after the ranges and leave the row
    // at -1. Byte 128 is row 42 (DCS 23) and byte 210 is row 124.
    int row = -1;
    if (byte < numCtcssTones) {
        mode = toneCtcss;
        row = byte;
    } else if (byte >= 64 && byte < 64 + numCtcssTones) {
        mode = toneCtcssShifted;
        row = byte - 64;
    } else if (byte >= 128 && byte < 128 + numTones - firstDcsRow) {
        mode = toneDcs;
        row = byte - 128 + firstDcsRow;
    }
    if (row < 0) return mode;
    // Five characters: two decimals below 100, one from 100 up.
    const double tone = toneTable[row].tone;
    // Either form fills the field exactly with its NUL and keeps every decimal the table has, so
    // toneByte finds the same row again from this text.
    std::snprintf(text, toneTextSize, tone < 100 ? "%.2f" : "%.1f", tone);
    return mode;
}
