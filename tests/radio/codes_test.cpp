/*
 * Checks the conversions between the texts a user enters and the codes in the radio's blocks, in
 * both directions. Frequencies are held as whole numbers of 100 Hz and become a 15-bit count of
 * 12.5 kHz steps above 300 MHz, with bit 7 of the first byte left to the caller. Tones go through
 * one table, and their byte carries both the kind of tone and the table code. Round trips at the
 * end of the frequency and tone checks tie each decoder to its encoder.
 */
#include "radio/codes.h"

#include "app/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct FreqCase {
    const char* text;
    int32_t parsed;       // parseFreq
    const char* after;    // the field afterwards
    int32_t value;        // freqValue
};

TEST(Frequency, TextsParseAndPadAsTheRadioLinkReadsThem) {
    // A point is dropped after the text has been padded with zeros to eight characters, so
    // "45.125" becomes "45.12500" and is read as 4512500. The text "450" shows where the two
    // readers part: parseFreq gives 0 and leaves it alone, freqValue takes it as whole MHz.
    const FreqCase cases[] = {
        {"", 0, "", 0},
        {"0", 0, "0", 0},
        {" ", 0, " ", 0},
        {"450", 0, "450", 4500000},
        {"abcd", 0, "abcd", 0},
        {"450.125", 4501250, "450.1250", 4501250},
        {"450.1", 4501000, "450.1000", 4501000},
        {"45.125", 4512500, "45.12500", 4512500},
        {"45012", 45012000, "45012000", 45012000},
        {"450.1250", 4501250, "450.1250", 4501250},
        {"512.0000", 5120000, "512.0000", 5120000},
    };
    for (const FreqCase& c : cases) {
        char field[freqTextSize] = {};
        std::strcpy(field, c.text);
        EXPECT_EQ(parseFreq(field), c.parsed) << c.text;
        EXPECT_STREQ(field, c.after) << c.text;
        // parseFreq may have padded the field in place, so the original text is restored before
        // the second reader sees it.
        std::strcpy(field, c.text);
        EXPECT_EQ(freqValue(field), c.value) << c.text;
    }
}

TEST(Frequency, AFieldWithoutItsNulIsReadAsItsNineBytes) {
    char fields[2][freqTextSize];
    std::memcpy(fields[0], "450125000", freqTextSize);  // no NUL; the next field follows
    // If parsing ran past the ninth byte, it would meet these nines and give another number.
    std::memcpy(fields[1], "999999999", freqTextSize);
    EXPECT_EQ(parseFreq(fields[0]), 450125000);
    EXPECT_EQ(std::memcmp(fields[0], "450125000", freqTextSize), 0);  // not padded or cut
}

TEST(Frequency, CodesOfTheBandEndsAndTheGrid) {
    struct Case {
        int32_t value;
        int bit7;
        uint8_t b0, b1;
    };
    // The code is (value - 3000000) / 125, rounded down: 4450000 gives 11600 = 0x2D50, and 4501300
    // gives 12010.4 and so 12010. Code 0x7FFF stands for no frequency, which leaves 0x7FFE,
    // 709.5750 MHz, as the highest usable one.
    const Case cases[] = {
        {4450000, 0, 0x2D, 0x50},  // 445.0000 MHz: code 11600
        {5120000, 0, 0x42, 0x40},  // 512.0000 MHz: code 16960
        {4450000, 1, 0xAD, 0x50},
        {4501300, 0, 0x2E, 0xEA},  // off the grid: 12010, the step below
        {0, 0, 0x7F, 0xFF},        // no frequency
        {0, 1, 0xFF, 0xFF},
        {3000000, 0, 0x00, 0x00},  // 300.0000
        {7095750, 0, 0x7F, 0xFE},  // 709.5750, the last code
    };
    for (const Case& c : cases) {
        uint8_t b[2];
        encodeFreq(c.value, c.bit7, b);
        EXPECT_EQ(b[0], c.b0) << c.value;
        EXPECT_EQ(b[1], c.b1) << c.value;
    }
}

TEST(Frequency, CodesDecodeToEightCharacterTexts) {
    struct Case {
        uint8_t b0, b1;
        const char* text;
    };
    // Bit 7 is not part of the code, so 3F FF and BF FF give the same text, and 7F FF and FF FF
    // are both empty.
    const Case cases[] = {
        {0x2E, 0xEA, "450.1250"}, {0x00, 0x01, "300.0125"}, {0x2F, 0xFF, "453.5875"},
        {0x3F, 0xFF, "504.7875"}, {0xBF, 0xFF, "504.7875"}, {0x7F, 0xFF, ""},
        {0xFF, 0xFF, ""},         {0x7F, 0xFE, "709.5750"},
    };
    for (const Case& c : cases) {
        char text[freqTextSize];
        std::memset(text, 'x', sizeof text);
        const uint8_t b[2] = {c.b0, c.b1};
        decodeFreq(b, text);
        EXPECT_STREQ(text, c.text);
        // The ninth byte must be ended even when the text is empty. The x filling would show it if
        // it were left unwritten.
        EXPECT_EQ(text[8], 0);
    }
}

TEST(Frequency, OnlyGridValuesInsideTheCodeRangeReachTheRadioExactly) {
    EXPECT_TRUE(freqOnRadioGrid(3000000));
    EXPECT_TRUE(freqOnRadioGrid(4450000));
    EXPECT_TRUE(freqOnRadioGrid(4501250));
    EXPECT_TRUE(freqOnRadioGrid(7095750));
    EXPECT_FALSE(freqOnRadioGrid(4501300));  // a whole kHz, off the 12.5 kHz grid
    EXPECT_FALSE(freqOnRadioGrid(4500025));  // 2.5 kHz
    // (7095875 - 3000000) / 125 = 32767 = 0x7FFF, on the grid but already taken by the empty code.
    EXPECT_FALSE(freqOnRadioGrid(7095875));  // would be the empty code
    EXPECT_FALSE(freqOnRadioGrid(2999875));
    EXPECT_FALSE(freqOnRadioGrid(0));
    EXPECT_FALSE(freqOnRadioGrid(-3000000));
    // Every grid value decodes to the text it came from.
    for (int32_t v = 4450000; v <= 5120000; v += freqStep) {
        ASSERT_TRUE(freqOnRadioGrid(v));
        uint8_t b[2];
        char text[freqTextSize];
        encodeFreq(v, 0, b);
        decodeFreq(b, text);
        ASSERT_EQ(parseFreq(text), v) << text;
    }
}

TEST(Tones, TableEndsAndKinds) {
    EXPECT_EQ(toneTable[0].code, 0);
    EXPECT_EQ(toneTable[0].tone, 67.0);
    EXPECT_EQ(toneTable[41].code, 41);
    EXPECT_EQ(toneTable[41].tone, 254.1);
    EXPECT_EQ(toneTable[42].code, 128);
    EXPECT_EQ(toneTable[42].tone, 23);
    EXPECT_EQ(toneTable[124].code, 210);
    EXPECT_EQ(toneTable[124].tone, 754);
    for (int row = 0; row < numTones; ++row) {
        // CTCSS rows 0 to 41 have their row as code. DCS rows start at 42 with code 42 + 86 = 128
        // and end at row 124 with 210.
        EXPECT_EQ(toneTable[row].code, row < numCtcssTones ? row : row + 86) << row;
        EXPECT_EQ(findToneRow(toneTable[row].tone), row) << "a tone occurs twice: row " << row;
        // Tones rise within each kind only. At the first DCS row they fall from 254.1 to 23, so
        // that pair is left out.
        if (row > 0 && row != firstDcsRow) {
            EXPECT_LT(toneTable[row - 1].tone, toneTable[row].tone) << row;
        }
    }
}

TEST(Tones, TextsEncodeToTheirToneByte) {
    struct Case {
        int mode;
        const char* text;
        int byte;
    };
    // Mode 1 writes the CTCSS code, mode 2 adds 64 to it, and mode 3 writes the DCS code. Texts
    // are compared by value, so "023" and "23.00" are one tone. A tone missing from the table,
    // such as 67.05, gives 0xFF, as does an unknown mode.
    const Case cases[] = {
        {1, "67", 0},      {1, "67.00", 0},   {1, "67.0", 0},    {2, "254.1", 105},
        {2, "67", 64},     {3, "023", 128},   {3, "23.00", 128}, {3, "754", 210},
        {1, "67.05", 0xFF}, {0, "67.0", 0xFF}, {1, "", 0xFF},     {4, "67", 0xFF},
        {3, "755", 0xFF},  {1, "abc", 0xFF},
    };
    for (const Case& c : cases) {
        char field[toneTextSize] = {};
        std::strcpy(field, c.text);
        EXPECT_EQ(toneByte(c.mode, field), c.byte) << c.mode << " " << c.text;
    }
}

TEST(Tones, ToneBytesDecodeToModeAndText) {
    struct Case {
        int byte;
        int mode;
        const char* text;
    };
    // The bytes 42 to 63, 106 to 127 and 211 to 255 belong to no tone and give mode 0 with an
    // empty text.
    const Case cases[] = {
        {0, 1, "67.00"},  {1, 1, "69.30"},  {12, 1, "100.0"}, {41, 1, "254.1"}, {42, 0, ""},
        {63, 0, ""},      {64, 2, "67.00"}, {105, 2, "254.1"}, {106, 0, ""},    {127, 0, ""},
        {128, 3, "23.00"}, {142, 3, "114.0"}, {210, 3, "754.0"}, {211, 0, ""},  {254, 0, ""},
        {255, 0, ""},
    };
    for (const Case& c : cases) {
        char text[toneTextSize];
        std::memset(text, 'x', sizeof text);
        const int16_t mode = decodeToneByte(static_cast<uint8_t>(c.byte), text);
        EXPECT_EQ(mode, c.mode) << c.byte;
        EXPECT_STREQ(text, c.text) << c.byte;
        // The decoded text encodes back to the same byte.
        if (c.mode) {
            EXPECT_EQ(toneByte(mode, text), c.byte) << c.byte;
        }
    }
}

}  // namespace
