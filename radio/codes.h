// Frequency and tone codes: the texts the document keeps and the numbers the radio image keeps.
#pragma once

#include <cstdint>

// ---- Frequencies ----
//
// A frequency text is a 9-byte field holding MHz as "450.1250"; a frequency value is a count of
// 100 Hz units (450.1250 MHz = 4501250), 0 meaning no frequency. The radio keeps a 15-bit code:
// the number of 12.5 kHz steps above 300 MHz, 0x7FFF meaning empty.

constexpr int32_t freqCodeEmpty = 0x7FFF;
constexpr int32_t freqCodeMax = 0x7FFE;     // 709.5750 MHz
constexpr int32_t freqBase = 3000000;       // 300 MHz in 100 Hz units
constexpr int32_t freqStep = 125;           // 12.5 kHz in 100 Hz units

// Reads a frequency text of the 9-byte field `text` (a text without its NUL is read as its nine
// bytes). Shorter than 5 characters: 0, text unchanged. 5 to 8 characters: the text is first
// filled up in place with '0' to eight characters; then the digits are converted with every '.'
// skipped, so "450.125" becomes "450.1250" and gives 4501250, "45.125" gives 4512500.
int32_t parseFreq(char* text);

// The frequency value of a text, as every caller takes it: parseFreq, and when that gives 0 the
// number the text starts with as whole MHz ("450" is 4500000). 0 means no frequency. Like
// parseFreq it may pad the text, so checks run it on a scratch copy.
int32_t freqValue(char* text);

// True when the radio keeps `value` exactly: on the 12.5 kHz grid from 300.0000 to 709.5750 MHz.
// Any other value is moved (or wrapped) by encodeFreq.
bool freqOnRadioGrid(int32_t value);

// The two image bytes of a frequency value, high part first: bits 6..0 of bytes[0] and all of
// bytes[1]; bit 7 of bytes[0] is set to `bit7`, which belongs to the block. Value 0 gives the
// empty code (0x7F/0xFF under bit 7). Values off the grid go to the step below.
void encodeFreq(int32_t value, int bit7, uint8_t* bytes);

// The frequency text of two image bytes (bit 7 of the first ignored): "" for the empty code,
// otherwise eight characters such as "450.1250". Writes all 9 bytes of `text`.
void decodeFreq(const uint8_t* bytes, char* text);

// ---- Tones ----

struct TToneRow {
    double code;
    double tone;  // CTCSS tone in Hz, or the DCS code read as a decimal number (023 is 23)
};

constexpr int numTones = 125;
constexpr int numCtcssTones = 42;   // rows 0..41, codes 0..41
constexpr int firstDcsRow = 42;     // rows 42..124, codes 128..210

extern const TToneRow toneTable[numTones];

// Tone modes of TConvCallData::txCode / rxCode.
enum : int16_t { toneCsq = 0, toneCtcss = 1, toneCtcssShifted = 2, toneDcs = 3 };

// The first row whose tone equals `tone` exactly, -1 when none.
int findToneRow(double tone);

// The tone byte of a call block for (mode, tone text of a 6-byte field): the row's code for modes
// 1 and 3, code + 64 for mode 2, 0xFF for CSQ, any other mode or a text that names no row.
uint8_t toneByte(int mode, const char* text);

// The tone text (all 6 bytes written) and, as the result, the mode of a tone byte: codes 0..41
// mode 1, 64..105 mode 2, 128..210 mode 3, the text as "67.00", "254.1", "23.00"; anything else
// CSQ with an empty text.
int16_t decodeToneByte(uint8_t byte, char* text);
